/*
 * Builds and drives the profile picker: a backdrop, a column of the thirteen category pictures and
 * one panel of pictures for each panel of PickerTable, all created hidden as children of the
 * window. Hovering a category shows its panel with its highlighted picture; hovering a picture
 * highlights it and restores the one highlighted before. The current picture and category are the
 * caller's variables, shared by reference. The arrows of pl_video1 scroll its eighteen pictures
 * every half second while hovered. LoadStartPictures has to run after construction to give every
 * image its picture and stack the columns.
 */
#include "ProfilePicker.h"

#include "PickerImage.h"
#include "PickerTable.h"
#include "SkinBinding.h"
#include "SkinForm.h"

#include <QDir>
#include <QLabel>
#include <QMouseEvent>

namespace tw {

namespace {

// The sizes the panels are drawn for; the pictures take their own sizes.
constexpr QSize kPanelSize(240, 358);
constexpr QSize kCategorySize(150, 28);
constexpr int kArrowHeight = 20;
constexpr int kDownArrowTop = 338;

// Panels start hidden, with a white filled background and the given size; their position is left
// to later layout.
QWidget *makePanel(QWidget *parent, const QString &name, const QSize &size)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->resize(size);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    panel->hide();
    return panel;
}

}  // namespace

ProfilePicker::ProfilePicker(QWidget *window, QString appFolder, int &curProfile, int &curCategory,
                             SkinBinding *skin, QObject *parent)
    : QObject(parent), m_window(window), m_appFolder(std::move(appFolder)), m_curProfile(curProfile),
      m_curCategory(curCategory), m_skin(skin)
{
    m_back = makePanel(window, QStringLiteral("pl_back"), kPanelSize);
    auto *image13 = new PickerImage(m_back);
    image13->setObjectName(QStringLiteral("Image13"));
    image13->resize(kPanelSize);
    // The backdrop's picture answers the pointer as btim_109 does.
    connect(image13, &PickerImage::hovered, this, [this] { ProfileMouseMove(109); });

    // Tall enough for the thirteen categories stacked at 28 pixels each: 150 by 364.
    m_main = makePanel(window, QStringLiteral("pl_main"),
                       QSize(kCategorySize.width(), kCategorySize.height() * 13));
    for (const PickerTable::Category &c : PickerTable::categories()) {
        auto *image = new PickerImage(m_main);
        image->setObjectName(c.imageControl);
        // Category n lies at y (n-1)*28, so category 3 starts at 56.
        image->setGeometry(QRect(QPoint(0, (c.number - 1) * kCategorySize.height()), kCategorySize));
        connect(image, &PickerImage::hovered, this, [this, n = c.number] { CategoryMouseMove(n); });
        m_categories.insert(c.number, image);
    }

    for (const QString &name : PickerTable::panels()) {
        QWidget *panel = makePanel(window, name, kPanelSize);
        m_panels.insert(name, panel);
        int top = 0;
        for (const PickerTable::Control &c : PickerTable::controlsOf(name)) {
            auto *image = new PickerImage(panel);
            image->setObjectName(c.name());
            // Pictures are first placed one below another at the table height; StackPickerButtons
            // later restacks them by their own heights.
            image->setGeometry(0, top, kPanelSize.width(), PickerTable::kPictureHeight);
            top += PickerTable::kPictureHeight;
            if (c.highlights)
                connect(image, &PickerImage::hovered, this, [this, n = c.number] { ProfileMouseMove(n); });
            // Clicks are connected for every control, highlighting or not, and report the control
            // number.
            connect(image, &PickerImage::clicked, this, [this, n = c.number] { emit pictureClicked(n); });
            m_controls.insert(c.number, image);
        }
    }
    QWidget *video = m_panels.value(QStringLiteral("pl_video1"));
    // The arrows are children of pl_video1 and cover its first and its last 20 pixels.
    m_up = new PickerImage(video);
    m_up->setObjectName(QStringLiteral("btim_up"));
    m_up->setGeometry(0, 0, kPanelSize.width(), kArrowHeight);
    m_down = new PickerImage(video);
    m_down->setObjectName(QStringLiteral("btim_down"));
    m_down->setGeometry(0, kDownArrowTop, kPanelSize.width(), kArrowHeight);
    connect(m_up, &PickerImage::hovered, this, [this] { ArrowMouseMove(PickerTable::kUpArrow); });
    connect(m_down, &PickerImage::hovered, this, [this] { ArrowMouseMove(PickerTable::kDownArrow); });

    m_panel1 = new QWidget(window);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_panel1->resize(16, 16);
    auto *badge = new PickerImage(m_panel1);
    badge->setObjectName(QStringLiteral("im_mainico"));
    badge->resize(16, 16);
    badge->setCursor(Qt::PointingHandCursor);
    connect(badge, &PickerImage::clicked, this, &ProfilePicker::badgeClicked);
    m_badge = badge;

    // Each tick of a running timer scrolls the video pictures one step.
    m_uptime.setInterval(500);
    m_downtime.setInterval(500);
    connect(&m_uptime, &QTimer::timeout, this, &ProfilePicker::uptimeTimer);
    connect(&m_downtime, &QTimer::timeout, this, &ProfilePicker::downtimeTimer);
}

ProfilePicker::~ProfilePicker() = default;

QString ProfilePicker::path(const QString &relative) const
{
    return QDir(m_appFolder).filePath(relative);
}

QWidget *ProfilePicker::panel(const QString &name) const
{
    return m_panels.value(name);
}

PickerImage *ProfilePicker::categoryImage(int category) const
{
    return m_categories.value(category);
}

PickerImage *ProfilePicker::profileImage(int control) const
{
    return m_controls.value(control);
}

PickerImage *ProfilePicker::arrow(int which) const
{
    return which == PickerTable::kUpArrow ? m_up : which == PickerTable::kDownArrow ? m_down : nullptr;
}

void ProfilePicker::HidePicker()
{
    // Hides the backdrop, the category column and every panel.
    ShowBackdrop(false, 0, 0, 0, 0);
    m_main->hide();
    for (const QString &name : PickerTable::panels())
        m_panels.value(name)->hide();
}

void ProfilePicker::ShowBackdrop(bool visible, int left, int top, int width, int height)
{
    // The skin's di object follows the backdrop when the skin binding has one.
    if (SkinObject *di = m_skin ? m_skin->object(QStringLiteral("di")) : nullptr) {
        di->setVisible(visible);
        di->setRect(QRect(left, top, width, height));
        di->redraw();
    }
    m_back->setVisible(visible);
    m_back->move(left, top);
}

void ProfilePicker::showBackdropAt(const QString &panelName)
{
    // The backdrop takes the named panel's position and size.
    const QRect r = m_panels.value(panelName)->geometry();
    ShowBackdrop(true, r.left(), r.top(), r.width(), r.height());
}

void ProfilePicker::RestoreCategory(int category)
{
    if (const PickerTable::Category *c = PickerTable::category(category)) {
        // A number with no category skips this, but the backdrop and the submenus are still reset.
        m_categories.value(category)->setPicture(path(PickerTable::categoryPicture(category, false)));
        m_panels.value(c->panel)->hide();
    }
    showBackdropAt(QStringLiteral("pl_video1"));
    // Any submenu panel still open is closed along with the category.
    for (const PickerTable::SubMenu &menu : PickerTable::subMenus()) {
        if (QWidget *p = m_panels.value(menu.panel); p->isVisible())
            p->hide();
    }
}

void ProfilePicker::RestoreProfilePicture(int picture)
{
    if (m_main->isVisible())
        showBackdropAt(picture < 2 || picture > 5 ? QStringLiteral("pl_video1") : QStringLiteral("pl_mpeg"));
    if (const PickerTable::SubMenu *menu = PickerTable::subMenuWithMarker(picture))
        m_panels.value(menu->panel)->hide();
    // Every control showing the picture gets its normal form, so a picture shown in two panels is
    // restored in both.
    for (const PickerTable::Control &c : PickerTable::controlsShowing(picture))
        m_controls.value(c.number)->setPicture(path(PickerTable::normalPicture(picture)));
    // Restoring an arrow also stops its scrolling timer.
    if (picture == PickerTable::kUpArrow) {
        m_up->setPicture(path(PickerTable::normalPicture(picture)));
        m_uptime.stop();
    } else if (picture == PickerTable::kDownArrow) {
        m_down->setPicture(path(PickerTable::normalPicture(picture)));
        m_downtime.stop();
    }
}

void ProfilePicker::HighlightCategory(int category)
{
    const PickerTable::Category *c = PickerTable::category(category);
    if (!c)
        return;
    m_categories.value(category)->setPicture(path(PickerTable::categoryPicture(category, true)));
    m_curCategory = category;
    m_panels.value(c->panel)->show();
}

void ProfilePicker::CategoryMouseMove(int category)
{
    // A hover over the category already shown does nothing, so its pictures are not reloaded.
    if (m_curCategory == category)
        return;
    RestoreCategory(m_curCategory);
    HighlightCategory(category);
}

void ProfilePicker::ProfileMouseMove(int control)
{
    const PickerTable::Control *c = PickerTable::control(control);
    // Controls that do not highlight, and the picture already highlighted, are ignored.
    if (!c || !c->highlights || m_curProfile == c->picture)
        return;
    // When the highlight is the marker of this panel's submenu, the submenu's first picture is
    // restored in its place, so the submenu panel is not hidden: hovering control 105 while
    // picture 2 is current restores 102 and pl_avi stays shown.
    if (const PickerTable::SubMenu *menu = PickerTable::subMenuOf(c->panel); menu && m_curProfile == menu->marker)
        m_curProfile = menu->firstPicture;
    RestoreProfilePicture(m_curProfile);
    // Controls 1, 6 and 7 put the backdrop back at pl_video1's place.
    if (control == 1 || control == 6 || control == 7)
        showBackdropAt(QStringLiteral("pl_video1"));
    m_controls.value(control)->setPicture(path(PickerTable::highlightPicture(c->picture)));
    // The picture, not the control number, is remembered, and restoring it resets every control
    // showing it.
    m_curProfile = c->picture;
}

void ProfilePicker::ArrowMouseMove(int which)
{
    // Unlike a profile picture, the arrow leaves the picture highlighted
    // before it as it is.
    const bool up = which == PickerTable::kUpArrow;
    (up ? m_uptime : m_downtime).start();
    (up ? m_up : m_down)->setPicture(path(PickerTable::highlightPicture(which)));
    // The arrow's number becomes current, so the next picture hovered restores the arrow through
    // RestoreProfilePicture and stops its timer.
    m_curProfile = which;
}

void ProfilePicker::moveVideoPictures(const std::function<int(const PickerImage &)> &shift)
{
    // Only the eighteen video controls move; shift gives each one its offset from its present y.
    for (int n = 1; n <= 18; ++n) {
        PickerImage *image = m_controls.value(n);
        image->move(0, image->y() + shift(*image));
    }
}

void ProfilePicker::downtimeTimer()
{
    const int h = m_panels.value(QStringLiteral("pl_video1"))->height();
    const int t = m_controls.value(18)->y();
    // Once the last picture's top is within the panel, the column moves so that the last picture's
    // bottom meets the panel's bottom, and scrolling down ends with the down arrow hidden.
    if (h >= t) {
        const int shift = t + PickerTable::kPictureHeight - h;
        moveVideoPictures([shift](const PickerImage &) { return -shift; });
        m_downtime.stop();
        m_down->hide();
        return;
    }
    // Otherwise each picture moves up by its own height, and the up arrow appears once the first
    // picture lies above the top.
    moveVideoPictures([](const PickerImage &image) { return -image.height(); });
    if (m_controls.value(1)->y() < 0)
        m_up->show();
}

void ProfilePicker::uptimeTimer()
{
    const int t = m_controls.value(1)->y();
    // Once the first picture is less than one picture height above the top, the column moves so
    // that it starts at 0, and scrolling up ends with the up arrow hidden.
    if (t >= -(PickerTable::kPictureHeight - 1)) {
        moveVideoPictures([t](const PickerImage &) { return -t; });
        m_uptime.stop();
        m_up->hide();
        return;
    }
    moveVideoPictures([](const PickerImage &image) { return image.height(); });
    // The down arrow reappears once the last picture's top lies below the panel's height.
    if (m_panels.value(QStringLiteral("pl_video1"))->height() < m_controls.value(18)->y())
        m_down->show();
}

void ProfilePicker::StackPickerButtons()
{
    // Stacks by each image's own height, so pictures of differing heights neither overlap nor
    // leave gaps.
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
    // The arrows go back to their places above the pictures; the up arrow starts hidden, since the
    // list begins at its top.
    m_down->move(0, kDownArrowTop);
    m_down->raise();
    m_up->move(0, 0);
    m_up->raise();
    m_up->hide();
    stack({19, 21, 22, 23, 24, 25, 20, 26});
    // The picker lies over every other control of the window.
    m_back->raise();
    // Panels raised after the backdrop lie over it, and the category column over everything.
    for (QWidget *p : std::as_const(m_panels))
        p->raise();
    m_main->raise();
}

void ProfilePicker::LoadStartPictures()
{
    // Loads the normal picture of every control whose picture number lies in this range.
    for (int picture = 1; picture <= PickerTable::kDownArrow; ++picture)
        RestoreProfilePicture(picture);
    for (const PickerTable::Category &c : PickerTable::categories())
        m_categories.value(c.number)->setPicture(path(PickerTable::categoryPicture(c.number, false)));
    m_back->findChild<PickerImage *>(QStringLiteral("Image13"))
        ->setPicture(path(QStringLiteral("images/pickerback.bmp")));
    StackPickerButtons();
    // Ends with the backdrop hidden; the panels and the category column were created hidden.
    ShowBackdrop(false, 0, 0, 0, 0);
}

void ProfilePicker::ShowPickedProfile(const QString &profileName)
{
    // The badge shows the number picture of the current category.
    if (auto *badge = qobject_cast<PickerImage *>(m_badge))
        badge->setPicture(path(PickerTable::badgePicture(m_curCategory)));
    // Without a skin binding only the badge changes.
    if (m_skin)
        m_skin->SetSkinText(QStringLiteral("profilestext"), profileName);
}

}  // namespace tw
