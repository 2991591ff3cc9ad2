// SPDX-License-Identifier: GPL-2.0-or-later
#include "PickerVisuals.h"

#include "PickerImage.h"
#include "platform/IniFile.h"
#include "profiles/ProfileCatalog.h"
#include "profiles/ProfileSearch.h"
#include "profiles/ProfilesPop.h"
#include "skin/PickerTable.h"
#include "skin/SkinBinding.h"
#include "skin/SkinForm.h"
#include "skin/SkinTexts.h"

#include <QDir>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <algorithm>

namespace tw {

namespace {

// The sizes the panels are drawn for; the pictures take their own sizes.
constexpr QSize kPanelSize(240, 358);
// Each category picture is 28 high. The main panel holds one per category plus kFindHeight for the
// search field.
constexpr QSize kCategorySize(150, 28);
constexpr int kArrowHeight = 20;
// 338 = 358 - 20, so the down arrow lies along the bottom edge of the video panel.
constexpr int kDownArrowTop = 338;
constexpr int kFindHeight = 32;
const char *const kFindPlaceholder = "Find a profile";
const char *const kNothingFound = "No profile found";

// Each panel starts hidden, white and shadowed. It is shown only when the picker opens it.
QWidget *makePanel(QWidget *parent, const QString &name, const QSize &size)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->resize(size);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    // A soft shadow lifts the picker off the window it lies over.
    auto *shadow = new QGraphicsDropShadowEffect(panel);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(15, 23, 42, 70));
    panel->setGraphicsEffect(shadow);
    panel->hide();
    return panel;
}

}  // namespace

PickerVisuals::PickerVisuals(QWidget *window, QString appFolder, SkinBinding *skin, QObject *parent)
    : QObject(parent),
      m_window(window),
      m_appFolder(std::move(appFolder)),
      m_skin(skin)
{
    m_back = makePanel(window, QStringLiteral("pl_back"), kPanelSize);
    auto *backdropImage = new PickerImage(m_back);
    backdropImage->setObjectName(QStringLiteral("Image13"));
    backdropImage->resize(kPanelSize);
    // The backdrop's picture answers the pointer as btim_109 does.
    connect(backdropImage, &PickerImage::hovered, this, [this] { hoverProfile(109); });

    const int categoryCount = int(PickerTable::categories().size());
    m_main = makePanel(window, QStringLiteral("pl_main"),
                       QSize(kCategorySize.width(), kCategorySize.height() * categoryCount + kFindHeight));
    for (const PickerTable::Category &c : PickerTable::categories()) {
        auto *image = new PickerImage(m_main);
        image->setObjectName(c.imageControl);
        // Category numbers start at 1, so category 3 is placed at y = 2 * 28 = 56.
        image->setGeometry(QRect(QPoint(0, (c.number - 1) * kCategorySize.height()), kCategorySize));
        connect(image, &PickerImage::hovered, this, [this, n = c.number] { hoverCategory(n); });
        m_categories.insert(c.number, image);
    }

    for (const QString &name : PickerTable::panels()) {
        QWidget *panel = makePanel(window, name, kPanelSize);
        m_panels.insert(name, panel);
        int top = 0;
        // Controls are laid out top to bottom in the table's order, each kPictureHeight high.
        for (const PickerTable::Control &c : PickerTable::controlsOf(name)) {
            auto *image = new PickerImage(panel);
            image->setObjectName(c.name());
            image->setGeometry(0, top, kPanelSize.width(), PickerTable::kPictureHeight);
            top += PickerTable::kPictureHeight;
            // Every control reports clicks, but only highlighting controls react to hover.
            if (c.highlights)
                connect(image, &PickerImage::hovered, this, [this, n = c.number] { hoverProfile(n); });
            connect(image, &PickerImage::clicked, this, [this, n = c.number] { emit pictureClicked(n); });
            m_controls.insert(c.number, image);
        }
    }
    // Both arrows are children of pl_video1, the only panel that scrolls.
    QWidget *video = m_panels.value(QStringLiteral("pl_video1"));
    m_up = new PickerImage(video);
    m_up->setObjectName(QStringLiteral("btim_up"));
    m_up->setGeometry(0, 0, kPanelSize.width(), kArrowHeight);
    m_down = new PickerImage(video);
    m_down->setObjectName(QStringLiteral("btim_down"));
    m_down->setGeometry(0, kDownArrowTop, kPanelSize.width(), kArrowHeight);
    connect(m_up, &PickerImage::hovered, this, [this] { hoverArrow(PickerTable::kUpArrow); });
    connect(m_down, &PickerImage::hovered, this, [this] { hoverArrow(PickerTable::kDownArrow); });

    // The search reaches every named profile, those without a picture too.
    m_find = new QLineEdit(m_main);
    m_find->setObjectName(QStringLiteral("ed_findprofile"));
    // The field sits just below the last category, inset 6 px on the sides and 4 px at the top and
    // bottom: 138 wide and 24 high.
    m_find->setGeometry(6, kCategorySize.height() * categoryCount + 4, kCategorySize.width() - 12, kFindHeight - 8);
    m_find->setPlaceholderText(QLatin1String(kFindPlaceholder));
    m_find->installEventFilter(this);
    connect(m_find, &QLineEdit::textChanged, this, &PickerVisuals::showFound);
    // When no result row is current, currentRow is -1, so Return takes the first result.
    connect(m_find, &QLineEdit::returnPressed, this, [this] { chooseFound(std::max(0, m_foundList->currentRow())); });
    m_found = makePanel(window, QStringLiteral("pl_find"), kPanelSize);
    m_foundList = new QListWidget(m_found);
    m_foundList->setObjectName(QStringLiteral("lv_findprofile"));
    m_foundList->setGeometry(QRect(QPoint(0, 0), kPanelSize));
    m_foundList->setFrameShape(QFrame::NoFrame);
    m_foundList->setWordWrap(true);
    m_foundList->setTextElideMode(Qt::ElideRight);
    // Both a click and an activation (Enter, or a double-click) choose the row.
    connect(m_foundList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { chooseFound(m_foundList->row(item)); });
    connect(m_foundList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { chooseFound(m_foundList->row(item)); });

    // The badge lives directly on the window, outside the picker panels.
    m_badgePanel = new QWidget(window);
    m_badgePanel->setObjectName(QStringLiteral("Panel1"));
    m_badgePanel->resize(16, 16);
    auto *badge = new PickerImage(m_badgePanel);
    badge->setObjectName(QStringLiteral("im_mainico"));
    badge->resize(16, 16);
    badge->setCursor(Qt::PointingHandCursor);
    connect(badge, &PickerImage::clicked, this, &PickerVisuals::badgeClicked);
    m_badge = badge;

    // The pictures are read as their panel first shows: most panels are
    // never opened in a run, and reading them all held up the first paint.
    for (QWidget *container : std::initializer_list<QWidget *>{m_back, m_main})
        container->installEventFilter(this);
    // pl_find is not filtered here: its list is filled by showFound and needs no pictures.
    for (QWidget *p : std::as_const(m_panels))
        p->installEventFilter(this);

    // These timers repeat every 500 ms until a scroll end or restoreProfilePicture stops them.
    m_scrollUpTimer.setInterval(500);
    m_scrollDownTimer.setInterval(500);
    connect(&m_scrollUpTimer, &QTimer::timeout, this, &PickerVisuals::scrollUpStep);
    connect(&m_scrollDownTimer, &QTimer::timeout, this, &PickerVisuals::scrollDownStep);
}

PickerVisuals::~PickerVisuals() = default;

void PickerVisuals::setLangIni(const IniFile *langIni)
{
    m_langIni = langIni;
    // The search captured the previous IniFile, so it is rebuilt on the next query with the new
    // texts.
    m_search.reset();
    m_find->setPlaceholderText(ownText(langIni, QLatin1String(kFindPlaceholder)));
}

bool PickerVisuals::eventFilter(QObject *watched, QEvent *event)
{
    // The filter is removed on the first Show, so each container's pictures are read once. m_find
    // keeps its filter for the Down key.
    if (event->type() == QEvent::Show && watched != m_find) {
        watched->removeEventFilter(this);
        readPictures(static_cast<QWidget *>(watched));
        return false;
    }
    // Down moves from the field into the results, as in a search box.
    if (watched == m_find && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down
        && m_found->isVisible() && m_foundList->count() > 0) {
        m_foundList->setFocus();
        // Without a current row, the first result is selected, so Down always lands on an item.
        m_foundList->setCurrentRow(std::max(0, m_foundList->currentRow()));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void PickerVisuals::showFound(const QString &query)
{
    m_foundList->clear();
    // Whitespace-only text counts as empty and closes the results.
    if (query.trimmed().isEmpty()) {
        m_found->hide();
        return;
    }
    // The search is built lazily on the first query, with the language file current at that
    // moment.
    if (!m_search) {
        const IniFile *ini = m_langIni;
        m_search = std::make_unique<ProfileSearch>(profilesPopPath(m_appFolder),
                                                   [ini](const QString &section, const QString &key) {
                                                       // Without a language file, or without the key in it,
                                                       // the key itself is the text.
                                                       return ini ? ini->readString(section, key, key) : key;
                                                   });
    }
    for (const FoundProfile &found : m_search->find(query)) {
        auto *item = new QListWidgetItem(
            found.categoryTitle.isEmpty() ? found.name : found.name + QLatin1Char('\n') + found.categoryTitle,
            m_foundList);
        // The two roles carry the profile index and category that chooseFound reads back.
        item->setData(Qt::UserRole, found.index);
        item->setData(Qt::UserRole + 1, found.category);
    }
    if (m_foundList->count() == 0) {
        // The placeholder has no flags, so chooseFound rejects it as disabled.
        auto *item = new QListWidgetItem(ownText(m_langIni, QLatin1String(kNothingFound)), m_foundList);
        item->setFlags(Qt::NoItemFlags);
    } else {
        m_foundList->setCurrentRow(0);
    }
    // The results lie where the profile panels open, over whichever is open.
    m_found->setGeometry(m_panels.value(QStringLiteral("pl_video1"))->geometry());
    m_found->show();
    m_found->raise();
}

void PickerVisuals::chooseFound(int row)
{
    const QListWidgetItem *item = m_foundList->item(row);
    // This rejects a hidden results panel, a row out of range, and the no-result placeholder.
    if (!m_found->isVisible() || !item || !(item->flags() & Qt::ItemIsEnabled))
        return;
    const int index = item->data(Qt::UserRole).toInt();
    const int category = item->data(Qt::UserRole + 1).toInt();
    // The previous profile's picture is restored before the found profile becomes the highlighted
    // one, so hover state matches the choice.
    restoreProfilePicture(m_highlightedProfile);
    m_highlightedProfile = index;
    // A category of 0 or less, or the one already highlighted, leaves the category highlight
    // alone.
    if (category > 0 && category != m_highlightedCategory) {
        restoreCategory(m_highlightedCategory);
        m_highlightedCategory = category;
    }
    emit profileFound(index);
}

QString PickerVisuals::path(const QString &relative) const
{
    return QDir(m_appFolder).filePath(relative);
}

QWidget *PickerVisuals::panel(const QString &name) const
{
    // pl_main is created apart from the table's panels, so m_panels does not hold it.
    if (name == QLatin1String("pl_main"))
        return m_main;
    return m_panels.value(name);
}

PickerImage *PickerVisuals::categoryImage(int category) const
{
    return m_categories.value(category);
}

PickerImage *PickerVisuals::profileImage(int control) const
{
    return m_controls.value(control);
}

PickerImage *PickerVisuals::arrow(int which) const
{
    // Any other value yields nullptr.
    return which == PickerTable::kUpArrow ? m_up : which == PickerTable::kDownArrow ? m_down : nullptr;
}

void PickerVisuals::hidePicker()
{
    // Values of 0 or less mean nothing is highlighted, so there is nothing to restore.
    if (m_highlightedProfile > 0)
        restoreProfilePicture(m_highlightedProfile);
    if (m_highlightedCategory > 0)
        restoreCategory(m_highlightedCategory);
    m_highlightedProfile = -1;
    m_highlightedCategory = -1;
    showBackdrop(false, 0, 0, 0, 0);
    m_main->hide();
    // Clearing the text fires textChanged, and showFound then empties and hides the results too.
    m_find->clear();
    m_found->hide();
    for (const QString &name : PickerTable::panels())
        m_panels.value(name)->hide();
}

bool PickerVisuals::isOpen() const
{
    return m_main->isVisible()
        || std::any_of(m_panels.cbegin(), m_panels.cend(), [](const QWidget *p) { return p->isVisible(); });
}

void PickerVisuals::showBackdrop(bool visible, int left, int top, int width, int height)
{
    // The skin's "di" object mirrors the backdrop when the skin has one.
    if (SkinObject *di = m_skin ? m_skin->object(QStringLiteral("di")) : nullptr) {
        di->setVisible(visible);
        di->setRect(QRect(left, top, width, height));
        di->redraw();
    }
    m_back->setVisible(visible);
    // The backdrop is only moved, never resized: it keeps kPanelSize.
    m_back->move(left, top);
}

void PickerVisuals::showBackdropAt(const QString &panelName)
{
    const QRect r = m_panels.value(panelName)->geometry();
    showBackdrop(true, r.left(), r.top(), r.width(), r.height());
}

void PickerVisuals::restoreCategory(int category)
{
    // An unknown category, such as -1, skips the picture and panel but still resets the backdrop
    // and submenus.
    if (const PickerTable::Category *c = PickerTable::category(category)) {
        m_categories.value(category)->setPicture(path(PickerTable::categoryPicture(category, false)));
        m_panels.value(c->panel)->hide();
    }
    showBackdropAt(QStringLiteral("pl_video1"));
    for (const PickerTable::SubMenu &menu : PickerTable::subMenus()) {
        if (QWidget *p = m_panels.value(menu.panel); p->isVisible())
            p->hide();
    }
}

void PickerVisuals::restoreProfilePicture(int picture)
{
    if (m_main->isVisible())
        showBackdropAt(picture < 2 || picture > 5 ? QStringLiteral("pl_video1") : QStringLiteral("pl_mpeg"));
    // Restoring a submenu's marker closes that submenu.
    if (const PickerTable::SubMenu *menu = PickerTable::subMenuWithMarker(picture))
        m_panels.value(menu->panel)->hide();
    // Every control that shows this picture gets its normal picture back.
    for (const PickerTable::Control &c : PickerTable::controlsShowing(picture))
        m_controls.value(c.number)->setPicture(path(PickerTable::normalPicture(picture)));
    // Restoring an arrow also ends its scrolling.
    if (picture == PickerTable::kUpArrow) {
        m_up->setPicture(path(PickerTable::normalPicture(picture)));
        m_scrollUpTimer.stop();
    } else if (picture == PickerTable::kDownArrow) {
        m_down->setPicture(path(PickerTable::normalPicture(picture)));
        m_scrollDownTimer.stop();
    }
}

void PickerVisuals::highlightCategory(int category)
{
    const PickerTable::Category *c = PickerTable::category(category);
    if (!c)
        return;
    m_categories.value(category)->setPicture(path(PickerTable::categoryPicture(category, true)));
    m_highlightedCategory = category;
    // The category's panel opens together with its highlight.
    m_panels.value(c->panel)->show();
}

void PickerVisuals::hoverCategory(int category)
{
    // Hovering the highlighted category again does nothing, so repeated move events reread no
    // pictures.
    if (m_highlightedCategory == category)
        return;
    restoreCategory(m_highlightedCategory);
    highlightCategory(category);
}

void PickerVisuals::hoverProfile(int control)
{
    const PickerTable::Control *c = PickerTable::control(control);
    if (!c || !c->highlights || m_highlightedProfile == c->picture)
        return;
    // While the pointer is inside an open submenu, the submenu's first picture is restored instead
    // of its marker. Restoring the marker would close the submenu under the pointer.
    if (const PickerTable::SubMenu *menu = PickerTable::subMenuOf(c->panel);
        menu && m_highlightedProfile == menu->marker)
        m_highlightedProfile = menu->firstPicture;
    restoreProfilePicture(m_highlightedProfile);
    // Controls 1, 6 and 7 move the backdrop back to pl_video1.
    if (control == 1 || control == 6 || control == 7)
        showBackdropAt(QStringLiteral("pl_video1"));
    m_controls.value(control)->setPicture(path(PickerTable::highlightPicture(c->picture)));
    m_highlightedProfile = c->picture;
}

void PickerVisuals::hoverArrow(int which)
{
    // Unlike a profile picture, the arrow leaves the picture highlighted
    // before it as it is.
    const bool up = which == PickerTable::kUpArrow;
    // Restarting a running timer on every move would keep it from ever
    // firing while the pointer moves.
    QTimer &timer = up ? m_scrollUpTimer : m_scrollDownTimer;
    if (!timer.isActive())
        timer.start();
    (up ? m_up : m_down)->setPicture(path(PickerTable::highlightPicture(which)));
    // Recording the arrow means the next hover restores it and stops its timer.
    m_highlightedProfile = which;
}

void PickerVisuals::moveVideoPictures(const std::function<int(const PickerImage &)> &shift)
{
    // Controls 1 to 18 are the pictures of pl_video1, the scrolling list.
    for (int n = 1; n <= 18; ++n) {
        PickerImage *image = m_controls.value(n);
        image->move(0, image->y() + shift(*image));
    }
}

void PickerVisuals::scrollDownStep()
{
    const int h = m_panels.value(QStringLiteral("pl_video1"))->height();
    const int t = m_controls.value(18)->y();
    // Once the last picture's top is within the panel, the list snaps so that its bottom meets the
    // panel's bottom. With pictures 40 high, the last top at 330 and a 358-high panel, the shift
    // is 12.
    if (h >= t) {
        const int shift = t + PickerTable::kPictureHeight - h;
        moveVideoPictures([shift](const PickerImage &) { return -shift; });
        m_scrollDownTimer.stop();
        m_down->hide();
        return;
    }
    // Otherwise each picture moves up by its own height, one picture per tick.
    moveVideoPictures([](const PickerImage &image) { return -image.height(); });
    // The up arrow appears as soon as the first picture has left the top.
    if (m_controls.value(1)->y() < 0)
        m_up->show();
}

void PickerVisuals::scrollUpStep()
{
    const int t = m_controls.value(1)->y();
    // Once the first picture is less than one picture height above the top, the list snaps to 0
    // and scrolling stops.
    if (t >= -(PickerTable::kPictureHeight - 1)) {
        moveVideoPictures([t](const PickerImage &) { return -t; });
        m_scrollUpTimer.stop();
        m_up->hide();
        return;
    }
    moveVideoPictures([](const PickerImage &image) { return image.height(); });
    // The down arrow comes back once the last picture starts below the panel's bottom.
    if (m_panels.value(QStringLiteral("pl_video1"))->height() < m_controls.value(18)->y())
        m_down->show();
}

void PickerVisuals::stackPickerButtons()
{
    // Each picture starts where the one before it ends, so pictures of different heights never
    // overlap.
    auto stack = [this](const QList<int> &order) {
        int top = 0;
        for (int n : order) {
            PickerImage *image = m_controls.value(n);
            image->move(0, top);
            top += image->height();
        }
    };
    QList<int> video;
    for (int n = 1; n <= 18; ++n)
        video.append(n);
    stack(video);
    m_down->move(0, kDownArrowTop);
    m_down->raise();
    m_up->move(0, 0);
    m_up->raise();
    // The list starts at the top, so there is nothing to scroll up to yet.
    m_up->hide();
    // The second panel's pictures are stacked in this order: 20 comes after 25.
    stack({19, 21, 22, 23, 24, 25, 20, 26});
    // The picker lies over every other control of the window.
    m_back->raise();
    for (QWidget *p : std::as_const(m_panels))
        p->raise();
    m_found->raise();
    m_main->raise();
}

void PickerVisuals::loadStartPictures()
{
    stackPickerButtons();
    showBackdrop(false, 0, 0, 0, 0);
}

void PickerVisuals::readPictures(QWidget *container)
{
    // A picture already set, a highlight say, stays as it is.
    const auto readNormal = [this](PickerImage *image, const QString &relative) {
        // Only an empty picture is read, so a picture set before the panel first showed is kept.
        if (image->picture().isEmpty())
            image->setPicture(path(relative));
    };
    if (container == m_main) {
        // The clear button's icon is a search through the icon theme's
        // folders, which the start need not wait for either.
        m_find->setClearButtonEnabled(true);
        for (const PickerTable::Category &c : PickerTable::categories())
            readNormal(m_categories.value(c.number), PickerTable::categoryPicture(c.number, false));
        return;
    }
    if (container == m_back) {
        readNormal(m_back->findChild<PickerImage *>(QStringLiteral("Image13")),
                   QStringLiteral("images/pickerback.bmp"));
        return;
    }
    for (const PickerTable::Control &c : PickerTable::controlsOf(container->objectName())) {
        // Controls with picture 0 have no picture to read.
        if (c.picture != 0)
            readNormal(m_controls.value(c.number), PickerTable::normalPicture(c.picture));
    }
    // Only the panel that holds the arrows reads their pictures.
    if (container == m_up->parentWidget()) {
        readNormal(m_up, PickerTable::normalPicture(PickerTable::kUpArrow));
        readNormal(m_down, PickerTable::normalPicture(PickerTable::kDownArrow));
    }
}

void PickerVisuals::showPickedProfile(const QString &profileName, int category)
{
    // The badge's picture follows the category of the profile picked.
    if (auto *badge = qobject_cast<PickerImage *>(m_badge))
        badge->setPicture(path(PickerTable::badgePicture(category)));
    // Without a skin, only the badge changes.
    if (m_skin)
        m_skin->setSkinText(QStringLiteral("profilestext"), profileName);
}

}  // namespace tw
