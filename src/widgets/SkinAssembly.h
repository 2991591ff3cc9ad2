// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <memory>

class QWidget;

namespace tw {

class IniFile;
class PickerVisuals;
class SkinBinding;
class SkinLayout;
class SkinView;

// The skin's parts (its view, the bound objects, the layout and the picker)
// put together on one window, in the steps of the main window's first show:
// bindSkinObjects, then hidePicker, then loadSkinLayout, then the picker's
// pictures. The window's controls are found by object name.
class SkinAssembly : public QObject {
    Q_OBJECT
public:
    SkinAssembly(QWidget *window, const QString &appFolder, const QString &exeName, QObject *parent = nullptr);
    ~SkinAssembly() override;

    // Loads skn.skn, lays it under the window's controls with form
    // "poplorvanex" and binds the named objects. False when the skin cannot
    // be used, or Skin.ini that places the controls on it is missing:
    // errorText() then names the file (and line), and the window keeps its
    // built-in layout.
    bool bindSkinObjects();
    QString errorText() const;
    bool isSkinned() const { return m_skinned; }

    // Opens Skin.ini into skinIni (kept for the life of the program) and lays
    // the controls out from it. False when Skin.ini is missing: the caller
    // tells the user "The program file cannot be found, please install
    // again." and nothing is laid out. Without a usable skin the file is
    // opened for its other readers but the built-in layout stays.
    bool loadSkinLayout(std::unique_ptr<IniFile> &skinIni, const IniFile *langIni);

    // The first show's picture step: every normal picture, the stacking of
    // the picker, the backdrop hidden.
    void loadStartPictures();

    // Whether the window may be made larger than the skin is drawn.
    bool isResizable() const;
    // Puts the window where the settings say it was and keeps its place
    // there from now on: shortly after each change and when it closes. The
    // settings must live as long as the window.
    void keepWindowPlace(IniFile *settings);

    SkinView &view() { return *m_view; }
    SkinBinding &binding() { return *m_binding; }
    SkinLayout &layout() { return *m_layout; }
    PickerVisuals &picker() { return *m_picker; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void saveWindowPlace();

    QPointer<QWidget> m_window;
    QString m_appFolder;
    SkinView *m_view = nullptr;
    std::unique_ptr<SkinBinding> m_binding;
    SkinLayout *m_layout = nullptr;
    PickerVisuals *m_picker = nullptr;
    bool m_skinned = false;
    QString m_layoutError;
    IniFile *m_settings = nullptr;
    QTimer m_placeSaver;
};

}  // namespace tw
