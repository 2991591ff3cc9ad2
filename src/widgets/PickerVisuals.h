// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QWidget;

namespace tw {

class IniFile;
class PickerImage;
class ProfileSearch;
class SkinBinding;

// The profile picker's pictures on the main window: the category column
// pl_main with the profile search below it, the profile panels, the search's
// results, the backdrop behind the open panel and the badge of the applied
// profile. The pictures swap between their normal and
// highlighted versions as the pointer moves, so that one category and at most
// one profile picture look highlighted; pointing only highlights, the applied
// profile and its category are the window's to change on a choice; the long general-video panel scrolls
// with its two arrows. Every picture control of the family is driven by the
// one table of PickerTable.
class PickerVisuals : public QObject {
    Q_OBJECT
public:
    // skin: for the backdrop "di" and the profile name "profilestext"; it
    // may be null.
    PickerVisuals(QWidget *window, QString appFolder, SkinBinding *skin, QObject *parent = nullptr);
    ~PickerVisuals() override;

    // The words of the search field and its results; it may be null.
    void setLangIni(const IniFile *langIni);

    // Closes the picker; what was pointed at and not chosen goes back to its
    // normal picture.
    void hidePicker();
    // The category column or a profile panel is shown.
    bool isOpen() const;
    // The picker opens with the applied profile as the picture pointed at last.
    void beginHighlight(int profile) { m_highlightedProfile = profile; }
    int highlightedProfile() const { return m_highlightedProfile; }
    int highlightedCategory() const { return m_highlightedCategory; }
    void showBackdrop(bool visible, int left, int top, int width, int height);
    void restoreCategory(int category);
    void restoreProfilePicture(int picture);
    void stackPickerButtons();
    // The badge of the applied profile's category and its name (profileName,
    // which an index without a display name leaves as it was).
    void showPickedProfile(const QString &profileName, int category);
    // The start-up step: the stacking and the hidden backdrop. The normal
    // pictures of the category column, of a panel and of the backdrop are
    // read when it first shows.
    void loadStartPictures();

    // Shows a category's highlighted picture and its panel, as the category
    // hover and the picker's opening do.
    void highlightCategory(int category);

    // The pointer over a picture (hover handlers of the family).
    void hoverCategory(int category);
    void hoverProfile(int control);
    void hoverArrow(int arrow);  // 133 up, 134 down
    void scrollUpStep();
    void scrollDownStep();

    // pl_main, one of the profile panels or the search's results pl_find,
    // by name.
    QWidget *panel(const QString &name) const;
    PickerImage *categoryImage(int category) const;
    PickerImage *profileImage(int control) const;
    PickerImage *arrow(int arrow) const;
    QWidget *backdrop() const { return m_back; }
    QLabel *badge() const { return m_badge; }
    QTimer &uptime() { return m_scrollUpTimer; }
    QTimer &downtime() { return m_scrollDownTimer; }
    QLineEdit *findField() const { return m_find; }
    QListWidget *foundList() const { return m_foundList; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // A profile picture btim_<control> was clicked (whether it applies a
    // profile is the catalog's to say).
    void pictureClicked(int control);
    // The badge beside the profile name was clicked.
    void badgeClicked();
    // A profile was chosen among the search's results.
    void profileFound(int index);

private:
    void readPictures(QWidget *container);
    void showFound(const QString &query);
    void chooseFound(int row);
    QString path(const QString &relative) const;
    void showBackdropAt(const QString &panelName);
    void moveVideoPictures(const std::function<int(const PickerImage &)> &shift);

    QPointer<QWidget> m_window;
    QString m_appFolder;
    int m_highlightedProfile = -1;
    int m_highlightedCategory = -1;
    SkinBinding *m_skin;
    QWidget *m_main = nullptr;
    QWidget *m_back = nullptr;
    QWidget *m_badgePanel = nullptr;
    QLabel *m_badge = nullptr;
    QHash<QString, QWidget *> m_panels;
    QHash<int, PickerImage *> m_categories;
    QHash<int, PickerImage *> m_controls;
    PickerImage *m_up = nullptr;
    PickerImage *m_down = nullptr;
    QLineEdit *m_find = nullptr;
    QWidget *m_found = nullptr;
    QListWidget *m_foundList = nullptr;
    const IniFile *m_langIni = nullptr;
    std::unique_ptr<ProfileSearch> m_search;
    QTimer m_scrollUpTimer;
    QTimer m_scrollDownTimer;
};

}  // namespace tw
