/*
 * Checks how a Qt Quick program settles on software drawing, in three table-driven tests. A
 * renderer's name is first judged on its own, then that judgement is combined with the environment
 * and with a probe that supplies the name on demand. The last test covers what follows from
 * drawing in software: the wait between frames, derived from the screen's refresh rate unless the
 * environment already sets one. Each loop prints its case's input on failure, since the cases have
 * no names.
 */
#include "core/platform/scene_graph_choice.h"

#include <gtest/gtest.h>

namespace {

struct RendererCase {
    const char* renderer;
    bool software;
};

TEST(SceneGraphChoice, OnlyTheProcessorsRasterizersCountAsSoftware) {
    const RendererCase cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"zink (Lavapipe (LLVM 15.0.6, 256 bits))", true},
        {"D3D12 (Microsoft Basic Render Driver)", true},
        {"GDI Generic", true},
        {"Apple Software Renderer", true},
        // Hardware drivers built with LLVM name it too.
        {"AMD Radeon RX 6600 (navy_flounder, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1650/PCIe/SSE2", false},
        // Virtual machines' graphics devices draw on the host's processor or card: not ours to judge.
        {"SVGA3D; build: RELEASE;  LLVM;", false},
        {"virgl", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scene_graph_choice::isSoftwareRasterizer(QString::fromUtf8(c.renderer)), c.software)
            << c.renderer;
    }
}

TEST(SceneGraphChoice, TheEnvironmentsChoiceWinsWithoutAProbe) {
    struct Case {
        const char* variable;  // set to "opengl"; nullptr: none
        const char* renderer;
        bool software;
        bool probed;
    };
    const Case cases[] = {
        {nullptr, "llvmpipe (LLVM 15.0.6, 256 bits)", true, true},
        {nullptr, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false, true},
        // No context could be made: Qt falls back by itself.
        {nullptr, "", false, true},
        {"QSG_RHI_BACKEND", "llvmpipe (LLVM 15.0.6, 256 bits)", false, false},
        {"QT_QUICK_BACKEND", "llvmpipe (LLVM 15.0.6, 256 bits)", false, false},
        {"QMLSCENE_DEVICE", "llvmpipe (LLVM 15.0.6, 256 bits)", false, false},
    };
    for (const auto& c : cases) {
        QProcessEnvironment environment;
        // An unrelated variable is present in every case, so an environment that merely isn't
        // empty must not pass for a choice.
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":99"));
        if (c.variable) {
            environment.insert(QString::fromLatin1(c.variable), QStringLiteral("opengl"));
        }
        bool probed = false;
        // The probe is a callback so that the test can see whether it ran. With one of the three
        // variables set, the answer must be false without a call, although the renderer's name
        // alone would give true.
        const bool software = scene_graph_choice::preferSoftware(environment, [&] {
            probed = true;
            return QString::fromUtf8(c.renderer);
        });
        EXPECT_EQ(software, c.software) << (c.variable ? c.variable : "none") << " " << c.renderer;
        EXPECT_EQ(probed, c.probed) << (c.variable ? c.variable : "none");
    }
}

TEST(SceneGraphChoice, SoftwareFramesComeOneRefreshApartUnlessTheEnvironmentSetsTheDelay) {
    struct Case {
        double refreshRate;
        const char* delay;  // QT_QPA_UPDATE_IDLE_TIME; nullptr: unset
        // Whole milliseconds, cut rather than rounded: 1000 / 60 = 16.67 gives 16 and 1000 / 144 =
        // 6.94 gives 6. An empty optional leaves the delay to the environment.
        std::optional<int> interval;
    };
    const Case cases[] = {
        {60.0, nullptr, 16},
        {59.94, nullptr, 16},
        {144.0, nullptr, 6},
        // A screen that does not say, or says nonsense.
        {0.0, nullptr, 16},
        {-1.0, nullptr, 16},
        // Faster than a millisecond still waits one.
        {5000.0, nullptr, 1},
        {60.0, "0", std::nullopt},
        {60.0, "5", std::nullopt},
    };
    for (const auto& c : cases) {
        QProcessEnvironment environment;
        // Being set is what counts, not the value: "0" yields no interval just as "5" does.
        if (c.delay) {
            environment.insert(QStringLiteral("QT_QPA_UPDATE_IDLE_TIME"), QString::fromLatin1(c.delay));
        }
        EXPECT_EQ(scene_graph_choice::softwareFrameInterval(environment, c.refreshRate), c.interval)
            << c.refreshRate << " " << (c.delay ? c.delay : "unset");
    }
}

}  // namespace
