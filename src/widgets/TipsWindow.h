// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;

namespace tw {

class IniFile;
class SkinView;

// The tips window: one page of pages.ini at a time, drawn by pages.skn, with
// previous and next, and a box that turns the window off at start-up.
class TipsWindow : public QDialog {
    Q_OBJECT
public:
    explicit TipsWindow(QWidget *parent = nullptr);

    // lug.ini, for the words of the skin and the window; set it once, before
    // the app folder. May be null.
    void setLangIni(const IniFile *langIni);
    // Where pages.skn lies (the app folder): loads it and draws the window
    // with its form "pages". Without a usable skin the window keeps a plain
    // look of its own, with the same lines and buttons.
    void setAppFolder(const QString &appFolder);
    // The open pages.ini, kept by the main window.
    void setPagesIni(IniFile *pages) { m_pages = pages; }

    bool hasSkin() const { return m_skinned; }
    QString skinError() const;
    // The page shown (0 before the first show or without pages).
    int page() const { return m_page; }
    QStringList pageLines() const;

    void turnPage(int direction);
    void skinClicked(const QString &object);
    void tipsSwitchToggled();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showFirstPage();

    SkinView *m_skinView = nullptr;
    QWidget *m_plain = nullptr;
    QList<QLabel *> m_plainLines;
    QCheckBox *m_dontShowAgainBox = nullptr;
    IniFile *m_pages = nullptr;
    const IniFile *m_langIni = nullptr;
    bool m_skinned = false;
    int m_page = 0;
};

}  // namespace tw
