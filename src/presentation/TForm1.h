#pragma once

#include <QDialog>

class QCheckBox;

namespace tw {

class IniFile;
class SkinView;

// The tips window: one page of pages.ini at a time, drawn by pages.skn, with
// previous and next, and a box that turns the window off at start-up.
class TForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);

    // Where pages.skn lies (the app folder): loads it and draws the window
    // with its form "pages". Without a usable skin the window is not shown.
    void setAppFolder(const QString &appFolder);
    // The open pages.ini, kept by the main window.
    void setPagesIni(IniFile *pages) { m_pages = pages; }

    bool hasSkin() const { return m_skinned; }
    QString skinError() const;
    // The page shown (0 before the first show or without pages).
    int page() const { return m_page; }
    QStringList pageLines() const;

    void show_next_page(int direction);
    void skn1Click(const QString &object);
    void chk1Click();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();

    SkinView *m_skn1 = nullptr;
    QCheckBox *m_chk1 = nullptr;
    IniFile *m_pages = nullptr;
    bool m_skinned = false;
    int m_page = 0;
};

}  // namespace tw
