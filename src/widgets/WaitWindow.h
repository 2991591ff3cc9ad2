// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QDialog>

class QCheckBox;

namespace tw {

class IniFile;
class SkinView;

// The wait window of wait.skn, in one of two forms: "show" while a disc is
// read, with a button that cancels the read (the window is rejected, as by
// Escape), "showplay" before a preview starts, with a box that turns that
// hint off for the next previews.
class WaitWindow : public QDialog {
    Q_OBJECT
public:
    explicit WaitWindow(QWidget *parent = nullptr);

    // Where wait.skn lies (the app folder).
    void setAppFolder(const QString &appFolder);
    // lug.ini, for the words of the skin and the window; set it once. May be
    // null.
    void setLangIni(const IniFile *langIni);
    // Skin.ini, where the box writes [play] hint.
    void setSkinIni(IniFile *skinIni) { m_skinIni = skinIni; }
    // Chooses the form of the next show: true "show", false "showplay".
    void setWaitForDisc(bool waitForDisc) { m_bWaitForDisc = waitForDisc; }
    bool waitForDisc() const { return m_bWaitForDisc; }

    SkinView &skin() { return *m_skin; }
    QCheckBox *playHintBox() const { return m_playHintBox; }

    void playHintToggled();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applySkinForShow();
    void skinClicked(const QString &object);

    SkinView *m_skin = nullptr;
    QCheckBox *m_playHintBox = nullptr;
    IniFile *m_skinIni = nullptr;
    const IniFile *m_langIni = nullptr;
    QString m_appFolder;
    bool m_bWaitForDisc = false;
};

}  // namespace tw
