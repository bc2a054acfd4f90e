/*
 * These tests check the shared table that maps a key built from a bundle identifier to a bare site
 * name. The first test checks the table's size, that keys and values are lowercase and differ,
 * that no value holds ':' or '/', and that every call returns the same object. The second test
 * runs identifiers through KeyOf and expects either the listed site or an empty string when the
 * key is absent.
 */
#include "plugins/Inventory.h"

#include <gtest/gtest.h>

namespace {

// The key the plug-ins page builds from a bundle identifier: second field, ".", first field.
QString KeyOf(const QString &identifier) {
    // section() counts fields from 0, so "com.DDMF.Bankshot" gives "ddmf" + "." + "com" =
    // "ddmf.com". "standalone" has no second field and gives ".standalone".
    return identifier.section('.', 1, 1).toLower() + "." + identifier.section('.', 0, 0).toLower();
}

TEST(WebsiteMapTest, HoldsTenMakersWhoseIdentifiersDoNotSpellTheirSite) {
    const auto &map = Corvane::WebsiteMap();
    EXPECT_EQ(map.size(), 10);
    for (auto it = map.begin(); it != map.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_NE(it.key(), it.value());
        EXPECT_EQ(it.key(), it.key().toLower());
        EXPECT_EQ(it.value(), it.value().toLower());
        EXPECT_FALSE(it.value().contains('/'));
        EXPECT_FALSE(it.value().contains(':'));
    }
    // Comparing addresses shows that WebsiteMap returns a reference to one object rather than
    // building a new table on each call.
    EXPECT_EQ(&Corvane::WebsiteMap(), &map); // built once
}

TEST(WebsiteMapTest, LooksUpSitesFromBundleIdentifiers) {
    const struct {
        const char *identifier;
        const char *site; // empty: not in the map, the key itself is the site
    } cases[] = {
        {"com.acondigital.Verberate", "acon-digital.com"},
        {"com.DDMF.Bankshot", "ddmf.eu"},
        {"com.lexicon.PCM", "lexiconpro.com"},
        {"com.maggot.Slapper", "thecargocult.nz"},
        {"com.eastwest.Spaces", "soundsonline.com"},
        {"com.SourceElements.Nomad", "source-elements.com"},
        {"com.thecargocult.Envy", "thecargocult.nz"},
        {"com.WavesAudio.WaveShell", "waves.com"},
        {"com.wizoo.Xpand", "airmusictech.com"},
        {"com.zplane.Deverb", "zplane.de"},
        {"com.Example.Reverb", ""},
        {"standalone", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.identifier);
        // value() with a default returns an empty QString for a missing key, which is why an empty
        // site in the table means "not in the map".
        EXPECT_EQ(Corvane::WebsiteMap().value(KeyOf(c.identifier), QString()), c.site);
    }
}

} // namespace
