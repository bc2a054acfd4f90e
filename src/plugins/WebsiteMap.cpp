/*
 * Builds a map from manufacturer keys to web-site domains on the first call and returns a
 * reference to that same map on every call after.
 */
#include "Inventory.h"

#include <utility>

const QMap<QString, QString> &Corvane::WebsiteMap() {
    // A function-local static is initialized once, even when first calls come from several
    // threads, as the language requires.
    static const QMap<QString, QString> map = [] {
        // Makers whose bundle identifiers do not spell the domain of their web site.
        const std::pair<const char *, const char *> pairs[] = {
            {"acondigital.com", "acon-digital.com"}, {"ddmf.com", "ddmf.eu"},
            {"lexicon.com", "lexiconpro.com"},       {"maggot.com", "thecargocult.nz"},
            {"eastwest.com", "soundsonline.com"},    {"sourceelements.com", "source-elements.com"},
            {"thecargocult.com", "thecargocult.nz"}, {"wavesaudio.com", "waves.com"},
            {"wizoo.com", "airmusictech.com"},       {"zplane.com", "zplane.de"},
        };
        QMap<QString, QString> built;
        for (const auto &[key, domain] : pairs)
            built.insert(key, domain);
        return built;
    }();
    return map;
}
