// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "SkinLayoutPlan.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QLabel;
class QWidget;

namespace tw {

class IniFile;

// The layout pass: places the main window's controls, gives them their
// pictures and colours from Skin.ini and the images folder, and lets the
// product-name picture drag the window. Controls are found by object name
// among the window's children; a control the window lacks is skipped.
class SkinLayout : public QObject {
    Q_OBJECT
public:
    // exeName: the program's file name; its product-name picture is
    // images/main/<name without ".exe">.bmp.
    SkinLayout(QWidget *window, QString appFolder, QString exeName, QObject *parent = nullptr);

    // The Skin.ini of the app folder, opened for the life of the program, or
    // nothing when it is missing (the layout pass then must not run, and the
    // user is told "The program file cannot be found, please install again.").
    // What the program writes to it goes beside the user's settings when the
    // app folder cannot be written.
    static std::unique_ptr<IniFile> openSkinIni(const QString &appFolder);

    // langIni gives the caption of the job list's first column (Caption /
    // Title) and the words laid over pictures; it may be null.
    void loadSkinLayout(const IniFile &skinIni, const IniFile *langIni);

    // Where the first column's caption goes; without it the list's model is
    // asked to take it as header data.
    std::function<void(const QString &)> setTitleCaption;

    // The size of the skin form the controls are placed on; once set, the
    // controls follow the window by their anchors as it changes size.
    void setDesignSize(const QSize &size) { m_designSize = size; }

    bool version() const { return m_version; }
    QString imagesFolder() const;
    QString productPicturePath() const;

    void beginWindowDrag(const QPoint &at);
    void dragWindow(const QPoint &at);
    void endWindowDrag();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *control(const QString &name) const;
    void placeButton(const SkinLayoutPlan::Button &button, const IniFile *langIni);
    void colourMenus(const SkinLayoutPlan::MenuColors &colours);
    void placeCombo(const SkinLayoutPlan::Combo &combo);
    void placeJobList(const SkinLayoutPlan &plan, const IniFile *langIni);
    void placeProductName(const SkinLayoutPlan &plan);
    // Puts a control where the plan has it and keeps it for followWindow().
    void place(QWidget *widget, const QRect &designed, const SkinAnchor &anchor);
    void followWindow();

    struct Placed {
        QPointer<QWidget> widget;
        QRect designed;
        SkinAnchor anchor;
    };

    QPointer<QWidget> m_window;
    QString m_appFolder;
    QString m_exeName;
    bool m_version = true;
    QSize m_designSize;
    QList<Placed> m_placed;
    QPointer<QLabel> m_nameLabel;
    std::unique_ptr<QTemporaryDir> m_generated;
    bool m_dragging = false;
    QPoint m_pressedAt;
};

}  // namespace tw
