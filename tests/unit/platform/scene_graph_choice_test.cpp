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
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":99"));
        if (c.variable) {
            environment.insert(QString::fromLatin1(c.variable), QStringLiteral("opengl"));
        }
        bool probed = false;
        const bool software = scene_graph_choice::preferSoftware(environment, [&] {
            probed = true;
            return QString::fromUtf8(c.renderer);
        });
        EXPECT_EQ(software, c.software) << (c.variable ? c.variable : "none") << " " << c.renderer;
        EXPECT_EQ(probed, c.probed) << (c.variable ? c.variable : "none");
    }
}

}  // namespace
