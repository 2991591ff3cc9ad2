#pragma once

#include <QWidget>
#include <memory>

namespace tw {
class IniFile;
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
    bool applySkin();

    SkinView &skin() { return *m_skin; }
    SkinBinding &binding() { return *m_binding; }
    SkinLayout &layout() { return *m_layout; }
    PickerVisuals &picker() { return *m_picker; }
    int CurProfile = 8;
    int CurCategory = 1;

private:
    QString m_appFolder;
    SkinView *m_skin = nullptr;
    std::unique_ptr<SkinBinding> m_binding;
    std::unique_ptr<IniFile> m_skinIni;
    SkinLayout *m_layout = nullptr;
    PickerVisuals *m_picker = nullptr;
};

}  // namespace tw::test
