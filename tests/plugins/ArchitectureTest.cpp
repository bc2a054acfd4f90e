/*
 * Tests how a plugin bundle's executable is found and how its processor types become a label. The
 * bundle builder writes bundles with chosen processor types and header layouts. These are read
 * back through BundleInfo and GetArchitectureString, or through EnumeratePlugins over a whole
 * folder. The cases cover the label for each mix of types, the thin, universal and 64-bit
 * universal headers in both byte orders, finding the executable by key or by the bundle's name,
 * names that are not UTF-8, and a name that reaches outside the bundle.
 */
#include "PluginBundleBuilder.h"
#include "ThrowAwayEnvironment.h"
#include "plugins/Inventory.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
namespace pbb = PluginBundleBuilder;

namespace {

// Short names for the builder's processor type constants, to keep the label table readable.
constexpr std::int32_t i386 = pbb::kCpuI386, x64 = pbb::kCpuX86_64, arm64 = pbb::kCpuArm64,
                       arm = pbb::kCpuArm, ppc = pbb::kCpuPowerPC;

struct LabelCase {
    std::vector<std::int32_t> cpuTypes; // in the executable's order
    const char *label;
};

// Each parameter writes its own bundle into a fresh environment held by the fixture.
class ArchitectureLabelTest : public ::testing::TestWithParam<LabelCase> {
  protected:
    ThrowAwayEnvironment environment;
};

TEST_P(ArchitectureLabelTest, LabelsTheExecutablesProcessorTypes) {
    pbb::Bundle bundle;
    bundle.name = "Plug.vst3";
    bundle.cpuTypes = GetParam().cpuTypes;
    // Every label case uses the universal form, which can hold zero, one or repeated types.
    bundle.form = pbb::MachOForm::Fat;
    const fs::path path = pbb::Write(environment.Top(), bundle);
    EXPECT_EQ(Corvane::GetArchitectureString(BundleInfo(FolderItem(path))), GetParam().label);
}

// Order and repeats do not change the label, so {x64, x64} is "x64" and {x64, i386} is "Intel
// 32/x64". arm64 with any Intel type gives "Universal", while arm64 with arm gives "ARM64". Types
// without a label of their own are ignored, so {i386, ppc} gives "Intel 32" and a list of only
// such types gives "None".
INSTANTIATE_TEST_SUITE_P(
    Labels, ArchitectureLabelTest,
    ::testing::Values(LabelCase{{}, "None"}, LabelCase{{x64}, "x64"}, LabelCase{{x64, x64}, "x64"},
                      LabelCase{{i386}, "Intel 32"}, LabelCase{{i386, x64}, "Intel 32/x64"},
                      LabelCase{{x64, i386}, "Intel 32/x64"}, LabelCase{{x64, arm64}, "Universal"},
                      LabelCase{{arm64, x64}, "Universal"}, LabelCase{{arm64, i386}, "Universal"},
                      LabelCase{{i386, x64, arm64}, "Universal"}, LabelCase{{arm64, x64, i386}, "Universal"},
                      LabelCase{{x64, arm64, i386}, "Universal"}, LabelCase{{arm64}, "ARM64"},
                      LabelCase{{arm64, arm}, "ARM64"}, LabelCase{{ppc}, "None"},
                      LabelCase{{i386, ppc}, "Intel 32"}, LabelCase{{ppc, arm, 0x1000012}, "None"}));

TEST(ArchitectureTest, ABundleWithoutExecutableIsNone) {
    ThrowAwayEnvironment environment;
    pbb::Bundle bundle;
    bundle.name = "Plug.vst3";
    // An empty list of types, with the form left at the builder's default, must read as "None"
    // too.
    bundle.cpuTypes = {};
    const fs::path path = pbb::Write(environment.Top(), bundle);
    EXPECT_EQ(Corvane::GetArchitectureString(BundleInfo(FolderItem(path))), "None");
}

// Every header layout the reader knows gives the same processor types.
TEST(ArchitectureTest, ReadsThinAndUniversalHeadersInBothByteOrders) {
    ThrowAwayEnvironment environment;
    const struct {
        pbb::MachOForm form;
        bool reversed;
        std::vector<std::int32_t> types;
    } layouts[] = {
        {pbb::MachOForm::Thin, false, {x64}},
        {pbb::MachOForm::Thin, false, {i386}},
        {pbb::MachOForm::Thin, true, {ppc}},
        {pbb::MachOForm::Thin, true, {arm64}},
        {pbb::MachOForm::Fat, false, {i386, x64, arm64}},
        {pbb::MachOForm::Fat, true, {i386, x64, arm64}},
        {pbb::MachOForm::Fat64, false, {x64, arm64}},
        {pbb::MachOForm::Fat64, true, {x64, arm64}},
    };
    // The counter gives each bundle its own name, Plug0.vst3 to Plug7.vst3, since all are written
    // into one folder.
    int n = 0;
    for (const auto &layout : layouts) {
        SCOPED_TRACE(n);
        pbb::Bundle bundle;
        bundle.name = "Plug" + std::to_string(n++) + ".vst3";
        bundle.cpuTypes = layout.types;
        bundle.form = layout.form;
        bundle.reversedByteOrder = layout.reversed;
        const BundleInfo info(FolderItem(pbb::Write(environment.Top(), bundle)));
        const auto types = info.ExecutableArchitectures();
        ASSERT_TRUE(types.has_value());
        // The types must come back in the order they were written, widened to 64 bits.
        EXPECT_EQ(*types, std::vector<std::int64_t>(layout.types.begin(), layout.types.end()));
    }
}

TEST(ArchitectureTest, FindsTheExecutableByItsKeyOrElseByTheBundleName) {
    ThrowAwayEnvironment environment;
    const fs::path top = environment.Top();
    // CFBundleExecutable names a file other than the bundle's name.
    const fs::path named = top / "Named.vst3";
    pbb::WriteBytes(named / "Contents" / "Info.plist",
                    "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleExecutable</key>"
                    "<string>Engine</string></dict></plist>");
    // Engine holds arm64 and Named holds i386, so the label shows which file was read: "ARM64"
    // means the key was followed.
    pbb::WriteBytes(named / "Contents" / "MacOS" / "Engine",
                    pbb::MachOHeader({arm64}, pbb::MachOForm::Thin, false));
    pbb::WriteBytes(named / "Contents" / "MacOS" / "Named",
                    pbb::MachOHeader({i386}, pbb::MachOForm::Thin, false));
    EXPECT_EQ(Corvane::GetArchitectureString(BundleInfo(FolderItem(named))), "ARM64");
    // Without the key the executable bears the bundle's name.
    const fs::path unnamed = top / "Unnamed.component";
    pbb::WriteBytes(unnamed / "Contents" / "Info.plist",
                    "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>");
    // With an empty dict, the executable is looked up under the bundle's name without its
    // extension, Unnamed.
    pbb::WriteBytes(unnamed / "Contents" / "MacOS" / "Unnamed",
                    pbb::MachOHeader({i386}, pbb::MachOForm::Thin, false));
    EXPECT_EQ(Corvane::GetArchitectureString(BundleInfo(FolderItem(unnamed))), "Intel 32");
}

// A bundle name that is not UTF-8 has no exact text; its executable is found by the name's bytes,
// also when the scan reaches the bundle inside a folder whose name is not UTF-8 either.
TEST(ArchitectureTest, ABundleNameThatIsNotUtf8FindsItsExecutableByItsBytes) {
    ThrowAwayEnvironment environment;
    const fs::path folder = environment.Top() / "VST3" / "M\xe4ker";
    const fs::path bundle = folder / "R\xe8verb.vst3";
    pbb::WriteBytes(bundle / "Contents" / "Info.plist",
                    "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleVersion</key>"
                    "<string>1.0</string></dict></plist>");
    pbb::WriteBytes(bundle / "Contents" / "MacOS" / "R\xe8verb",
                    pbb::MachOHeader({x64, arm64}, pbb::MachOForm::Fat, false));

    EXPECT_EQ(Corvane::GetArchitectureString(BundleInfo(FolderItem(bundle))), "Universal");
    // The same bundle, reached by a scan of the parent folder whose name is not UTF-8 either, must
    // give one row with its architecture and version filled.
    Corvane::PluginTable table;
    Corvane::EnumeratePlugins(FolderItem(environment.Top() / "VST3"), table, ".vst3", "VST3");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0][Corvane::kPluginColumnArchitecture], "Universal");
    EXPECT_EQ(table[0][Corvane::kPluginColumnVersion], "1.0");
}

TEST(ArchitectureTest, AnExecutableNameThatLeavesTheBundleIsNotFollowed) {
    ThrowAwayEnvironment environment;
    const fs::path top = environment.Top();
    // A header outside the bundle that a "../" name would reach.
    pbb::WriteBytes(top / "Outside", pbb::MachOHeader({arm64}, pbb::MachOForm::Thin, false));
    const fs::path bundle = top / "Escape.vst3";
    // From Contents/MacOS, the three steps up go to Contents, then Escape.vst3, then the
    // environment's top, where Outside holds an arm64 header.
    pbb::WriteBytes(bundle / "Contents" / "Info.plist",
                    "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleExecutable</key>"
                    "<string>../../../Outside</string></dict></plist>");
    // "None" rather than "ARM64" shows that the header outside was not read.
    EXPECT_EQ(Corvane::GetArchitectureString(BundleInfo(FolderItem(bundle))), "None");
}

} // namespace
