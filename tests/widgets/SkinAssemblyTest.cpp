// SPDX-License-Identifier: GPL-2.0-or-later
#include "widgets/SkinAssembly.h"
#include "platform/IniFile.h"
#include "skin/SkinButton.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <utility>

using namespace tw;

// The skin file fails at its third line and Skin.ini would move bt_open to x 300; the test checks
// that the failure leaves the window's own layout and the button where they were.
TEST(SkinAssembly, AMalformedSkinLeavesTheBuiltInLayout)
{
    QTemporaryDir dir;
    for (const auto &[name, text] : {std::pair{"skn.skn", "form poplorvanex\n  size 100 100\nfill x 1 2\n"},
                                     std::pair{"Skin.ini", "[bt_open]\nLeft=300\n"}}) {
        QFile file(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *open = new SkinButton(&window);
    open->setObjectName(QStringLiteral("bt_open"));
    layout->addWidget(open);
    SkinAssembly skin(&window, dir.path(), QStringLiteral("tarnwick"));

    EXPECT_FALSE(skin.bindSkinObjects());
    EXPECT_EQ(skin.errorText(),
              dir.filePath(QStringLiteral("skn.skn"))
                  + QStringLiteral(":3: expected \"fill NAME LEFT TOP WIDTH HEIGHT\""));
    std::unique_ptr<IniFile> skinIni;
    // Even after the skin objects fail, loading the layout returns true and hands back the parsed
    // Skin.ini, but it does not apply Left=300.
    EXPECT_TRUE(skin.loadSkinLayout(skinIni, nullptr));
    ASSERT_NE(skinIni, nullptr);  // still there for the other readers
    EXPECT_EQ(window.layout(), layout);
    EXPECT_NE(open->x(), 300);

    // Once Skin.ini is gone, the same call returns false and sets the pointer back to null.
    QFile::remove(dir.filePath(QStringLiteral("Skin.ini")));
    EXPECT_FALSE(skin.loadSkinLayout(skinIni, nullptr));
    EXPECT_EQ(skinIni, nullptr);
}
