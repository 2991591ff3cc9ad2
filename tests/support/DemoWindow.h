// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QWidget>
#include <memory>

namespace tw {
class IniFile;
class SkinAssembly;
class PickerVisuals;
class SkinBinding;
class SkinLayout;
class SkinView;
}  // namespace tw

namespace tw::test {

// A main window stand-in with the controls the skin lays out, each by its
// object name, skinned the way the program's first show does it.
class DemoWindow : public QWidget {
public:
    explicit DemoWindow(const QString &appFolder);
    ~DemoWindow() override;

    // The first show's skin steps; false when the skin could not be loaded.
    // langIni: the texts of the skin's words; may be null.
    bool applySkin(const IniFile *langIni = nullptr);

    SkinAssembly &mainSkin() { return *m_mainSkin; }
    SkinView &skin();
    SkinBinding &binding();
    SkinLayout &layout();
    PickerVisuals &picker();
    int chosenProfile = 8;
    int chosenCategory = 1;
    std::unique_ptr<IniFile> skinIni;

private:
    SkinAssembly *m_mainSkin = nullptr;
};

}  // namespace tw::test
