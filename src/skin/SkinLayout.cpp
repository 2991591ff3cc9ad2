// SPDX-License-Identifier: GPL-2.0-or-later
#include "SkinLayout.h"

#include "PickerTable.h"
#include "SkinButton.h"
#include "SkinTexts.h"
#include "platform/AppFolders.h"
#include "platform/IniFile.h"
#include "platform/LanguageText.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTreeView>

namespace tw {

namespace {

QString css(const std::optional<QColor> &colour)
{
    // QColor::name() gives the "#rrggbb" form that style sheets accept. With no colour, the result
    // is empty.
    return colour ? colour->name() : QString();
}

}  // namespace

SkinLayout::SkinLayout(QWidget *window, QString appFolder, QString exeName, QObject *parent)
    : QObject(parent),
      m_window(window),
      m_appFolder(std::move(appFolder)),
      m_exeName(std::move(exeName))
{
    // The label panels and the product-name picture are pure decoration of
    // the skin; the window gets them here when it has none of its own.
    for (const char *name : {"panel_labelopenfolder", "panel_labelfileopen"}) {
        // Each label is created as a child of the window, so the window owns it and later
        // control() lookups find it.
        if (!control(QLatin1String(name))) {
            auto *label = new QLabel(window);
            label->setObjectName(QLatin1String(name));
        }
    }
    QWidget *appName = control(QStringLiteral("pl_appname"));
    if (!appName) {
        appName = new QWidget(window);
        appName->setObjectName(QStringLiteral("pl_appname"));
    }
    // findChild searches every level below the panel. A missing picture label is created inside
    // the panel.
    m_nameLabel = appName->findChild<QLabel *>(QStringLiteral("img_name"));
    if (!m_nameLabel) {
        m_nameLabel = new QLabel(appName);
        m_nameLabel->setObjectName(QStringLiteral("img_name"));
    }
    // Lets presses and moves on the product-name picture drag the window (see eventFilter).
    m_nameLabel->installEventFilter(this);
}

std::unique_ptr<IniFile> SkinLayout::openSkinIni(const QString &appFolder)
{
    const QString path = QDir(appFolder).filePath(QStringLiteral("Skin.ini"));
    // A missing Skin.ini gives nullptr rather than an empty ini.
    if (!QFileInfo(path).isFile())
        return nullptr;
    return IniFile::openShipped(path, AppFolders::settingsFolder());
}

QString SkinLayout::imagesFolder() const
{
    return QDir(m_appFolder).filePath(QStringLiteral("images"));
}

QString SkinLayout::productPicturePath() const
{
    QString base = m_exeName;
    // Example: "Tool.EXE" loses its last four characters, giving images/main/Tool.bmp. Any other
    // name is used whole.
    if (base.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        base.chop(4);
    return QDir(imagesFolder()).filePath(QStringLiteral("main/") + base + QStringLiteral(".bmp"));
}

QWidget *SkinLayout::control(const QString &name) const
{
    // findChild searches all descendants, so nested controls are found too. Once the window is
    // gone, the guarded pointer is null and every lookup fails.
    return m_window ? m_window->findChild<QWidget *>(name) : nullptr;
}

void SkinLayout::loadSkinLayout(const IniFile &skinIni, const IniFile *langIni)
{
    if (!m_window)
        return;
    const SkinLayoutPlan plan = readSkinLayout(skinIni);
    // Clears the earlier load's anchors, so a second load does not follow the window with stale
    // design rectangles.
    m_placed.clear();
    // Window resizes now reach eventFilter, which calls followWindow().
    m_window->installEventFilter(this);
    colourMenus(plan.menu);
    m_version = plan.version;
    for (const SkinLayoutPlan::Button &button : plan.buttons)
        placeButton(button, langIni);
    for (const SkinLayoutPlan::Combo &combo : plan.combos)
        placeCombo(combo);
    if (QWidget *ed = control(QStringLiteral("ed_output"))) {
        // Placed first, then shown or hidden as the plan says. The field is hidden unless the skin
        // sets it Visible.
        place(ed, plan.outputField, plan.outputFieldAnchor);
        ed->setVisible(plan.outputFieldVisible);
    }
    if (QWidget *panel = control(QStringLiteral("Panel1"))) {
        // Only the badge panel's position comes from the plan; it keeps its current size.
        place(panel, QRect(plan.badgePanel, panel->size()), plan.badgePanelAnchor);
        // Made while the window already showed, so it shows only when told.
        panel->show();
    }
    // The picker column and panels are moved without anchors, so followWindow() never moves them.
    if (QWidget *column = control(QStringLiteral("pl_main")))
        column->move(plan.pickerColumn);
    const QStringList &panels = PickerTable::panels();
    // Each pass sets one coordinate and keeps the other, so every picker panel ends at
    // (pickerPanelLeft, pickerPanelTop).
    for (const QString &name : panels) {
        if (QWidget *panel = control(name))
            panel->move(plan.pickerPanelLeft, panel->y());
    }
    for (const QString &name : panels) {
        if (QWidget *panel = control(name))
            panel->move(panel->x(), plan.pickerPanelTop);
    }
    if (QWidget *play = control(QStringLiteral("pl_play")))
        place(play, plan.previewPanel, plan.previewPanelAnchor);
    placeJobList(plan, langIni);
    placeProductName(plan);
    // Applies the anchors at once for the window's present size, which does nothing before
    // setDesignSize().
    followWindow();
}

void SkinLayout::place(QWidget *widget, const QRect &designed, const SkinAnchor &anchor)
{
    // Every control starts at its design rectangle; only anchored ones are recorded for re-placing
    // later.
    widget->setGeometry(designed);
    if (!anchor.isFixed())
        m_placed.append({widget, designed, anchor});
}

void SkinLayout::followWindow()
{
    // Without a design size, anchors cannot be scaled, so controls stay as designed.
    if (!m_window || m_designSize.isEmpty())
        return;
    for (const Placed &placed : std::as_const(m_placed)) {
        // The guarded pointer turns null when a control is deleted; such entries are skipped.
        if (!placed.widget)
            continue;
        const QRect now = placeAnchored(placed.designed, placed.anchor, m_designSize, m_window->size());
        // The job list's title column takes what the list gains or loses,
        // so the other columns keep their widths.
        if (auto *tree = qobject_cast<QTreeView *>(placed.widget.data()); tree && tree->header()->count() > 0) {
            // Measured before setGeometry, against the list's current width. Example: a 400-wide
            // list placed 460 wide gains 60, so a 150 title column becomes 210. A loss of 100
            // would give 50, but never less than the section's size hint.
            const int gained = now.width() - tree->width();
            QHeaderView *header = tree->header();
            header->resizeSection(0, std::max(header->sectionSize(0) + gained, header->sectionSizeHint(0)));
        }
        placed.widget->setGeometry(now);
    }
}

void SkinLayout::colourMenus(const SkinLayoutPlan::MenuColors &c)
{
    // The bar down the left side is the menu's own background showing beside
    // the items, which paint the menu colour over the rest. (A thick left
    // border would do it too, but Qt then pads every side as thickly.)
    const std::optional<QColor> menuColour = c.bar ? c.color : std::nullopt;
    QString sheet;
    // The QMenu block is written only when at least one of its colours was read.
    if (c.color || c.border || c.font || c.bar) {
        sheet += QStringLiteral("QMenu {");
        // With a bar, the menu's own background is the bar colour, exposed by the 22px left
        // padding below.
        if (c.bar || c.color)
            sheet += QStringLiteral(" background-color: %1;").arg(css(c.bar ? c.bar : c.color));
        if (c.border)
            sheet += QStringLiteral(" border: 1px solid %1;").arg(css(c.border));
        if (c.font)
            sheet += QStringLiteral(" color: %1;").arg(css(c.font));
        sheet += c.bar ? QStringLiteral(" padding: 0 0 0 22px; }\n") : QStringLiteral(" padding: 2px; }\n");
    }
    // A transparent border keeps an item the same size when the selected state gives it a coloured
    // border.
    sheet += QStringLiteral("QMenu::item { padding: 5px 24px 5px 12px; border: 1px solid transparent;");
    if (menuColour)
        sheet += QStringLiteral(" background-color: %1;").arg(css(menuColour));
    sheet += QStringLiteral(" }\nQMenu::item:selected {");
    if (c.selected)
        sheet += QStringLiteral(" background-color: %1;").arg(css(c.selected));
    if (c.selectedFont)
        sheet += QStringLiteral(" color: %1;").arg(css(c.selectedFont));
    if (c.selectedBorder)
        sheet += QStringLiteral(" border-color: %1;").arg(css(c.selectedBorder));
    sheet += QStringLiteral(" }\n");
    // An item that is off must look off: its words fade halfway into the
    // menu's colour, and pointing at it lights nothing.
    const QColor ink = c.font.value_or(QColor(Qt::black));
    const QColor paper = c.color.value_or(QColor(Qt::white));
    // Example: black ink (0,0,0) on white paper (255,255,255) fades to (127,127,127), because
    // integer division rounds down.
    const QColor faded((ink.red() + paper.red()) / 2, (ink.green() + paper.green()) / 2,
                       (ink.blue() + paper.blue()) / 2);
    sheet += QStringLiteral("QMenu::item:disabled { color: %1; }\n").arg(faded.name());
    sheet += QStringLiteral("QMenu::item:disabled:selected { color: %1; border-color: transparent;").arg(faded.name());
    // A disabled item under the pointer keeps its normal background, so it does not light up.
    if (menuColour || c.color)
        sheet += QStringLiteral(" background-color: %1;").arg(css(menuColour ? menuColour : c.color));
    sheet += QStringLiteral(" }\n");
    if (c.separator) {
        // Drawn as a line between two bands of the menu colour, so that the
        // bar is not cut where a separator lies.
        const QString band = menuColour ? css(menuColour) : QStringLiteral("transparent");
        sheet += QStringLiteral("QMenu::separator { height: 1px; background: %1; margin: 0;"
                                " border-top: 3px solid %2; border-bottom: 3px solid %2; }\n")
                     .arg(css(c.separator), band);
    }
    // Every listed menu gets the same sheet; a menu the window lacks is skipped.
    for (const QString &name : skinMenuNames()) {
        if (auto *menu = m_window->findChild<QMenu *>(name))
            menu->setStyleSheet(sheet);
    }
}

void SkinLayout::placeButton(const SkinLayoutPlan::Button &button, const IniFile *langIni)
{
    QWidget *widget = control(button.control);
    if (!widget)
        return;
    place(widget, button.rect, button.anchor);
    const QDir images(imagesFolder());
    // Picture files are <base>.bmp, <base>on.bmp and <base>D.bmp in the images folder.
    const QString normal = images.filePath(button.base + QStringLiteral(".bmp"));
    std::optional<SkinCaption> caption = button.caption;
    if (caption)
        caption->text = ownText(langIni, caption->text);
    if (button.isLabel) {
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            QPixmap pix(normal);
            if (caption) {
                // With words but no picture, a transparent canvas of the button's design size is
                // made so the words still show.
                if (pix.isNull()) {
                    pix = QPixmap(button.rect.size());
                    pix.fill(Qt::transparent);
                }
                QPainter painter(&pix);
                paintSkinCaption(painter, pix.size(), *caption, caption->color);
            }
            // With neither picture nor caption, the label keeps whatever pixmap it had.
            if (!pix.isNull())
                label->setPixmap(pix);
        }
    } else if (auto *skinButton = qobject_cast<SkinButton *>(widget)) {
        skinButton->setPictures(normal, images.filePath(button.base + QStringLiteral("on.bmp")),
                                images.filePath(button.base + QStringLiteral("D.bmp")));
        if (caption)
            skinButton->setCaption(*caption);
    } else if (auto *plain = qobject_cast<QAbstractButton *>(widget)) {
        const QPixmap pix(normal);
        // A plain button's text is cleared only when its picture loads, so a missing picture
        // leaves its words.
        if (!pix.isNull()) {
            plain->setIcon(pix);
            plain->setIconSize(button.rect.size());
            plain->setText(QString());
        }
    }
    // Visibility is applied last, from the plan's Visible value or the row's default.
    widget->setVisible(button.visible);
}

void SkinLayout::placeCombo(const SkinLayoutPlan::Combo &combo)
{
    // qobject_cast of nullptr is nullptr, so a missing control and a control that is not a combo
    // box are both skipped.
    auto *box = qobject_cast<QComboBox *>(control(combo.control));
    if (!box)
        return;
    // The plan gives position and width; the box keeps its own height.
    place(box, QRect(combo.pos, QSize(combo.width, box->height())), combo.anchor);
    QString sheet = QStringLiteral("QComboBox {");
    if (combo.color)
        sheet += QStringLiteral(" background-color: %1;").arg(css(combo.color));
    if (combo.border)
        sheet += QStringLiteral(" border: 1px solid %1;").arg(css(combo.border));
    sheet += QStringLiteral(" padding: 1px 6px; }\nQComboBox::drop-down {");
    if (combo.button)
        sheet += QStringLiteral(" background-color: %1;").arg(css(combo.button));
    if (combo.border)
        sheet += QStringLiteral(" border-left: 1px solid %1;").arg(css(combo.border));
    sheet += QStringLiteral(" width: 20px; }");
    if (combo.arrow) {
        // A style sheet takes the arrow only as a picture file, so the
        // arrow is drawn in its colour into a file of our own.
        if (!m_generated)
            m_generated = std::make_unique<QTemporaryDir>();
        // One file per control, so the two combo boxes do not overwrite each other's arrow.
        const QString file = m_generated->filePath(combo.control + QStringLiteral("-arrow.png"));
        QImage arrow(10, 6, QImage::Format_ARGB32_Premultiplied);
        arrow.fill(Qt::transparent);
        QPainter painter(&arrow);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(*combo.arrow, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // A downward chevron inside the 10 by 6 image.
        painter.drawPolyline(QPolygonF{{1, 1}, {5, 5}, {9, 1}});
        // The painter must finish before the image is saved.
        painter.end();
        // If the directory or the save fails, no arrow rule is added and the style's default arrow
        // stays.
        if (m_generated->isValid() && arrow.save(file, "PNG"))
            sheet += QStringLiteral("\nQComboBox::down-arrow { image: url(%1); width: 10px; height: 6px; }").arg(file);
    }
    box->setStyleSheet(sheet);
    // Under a style sheet the drop-down list's own menu look draws the
    // current entry as an empty box; the plain item look draws its text.
    box->setItemDelegate(new QStyledItemDelegate(box));
}

void SkinLayout::placeJobList(const SkinLayoutPlan &plan, const IniFile *langIni)
{
    auto *view = qobject_cast<QAbstractItemView *>(control(QStringLiteral("lv")));
    if (!view)
        return;
    place(view, plan.jobView, plan.jobViewAnchor);
    // Falls back to "Title" when there is no language file or it has no such key.
    const QString caption = langIni
        ? langIni->readString(QStringLiteral("Caption"), QStringLiteral("Title"), QStringLiteral("Title"))
        : QStringLiteral("Title");
    // The callback is preferred; the model is written only when no callback is set.
    if (setTitleCaption)
        setTitleCaption(caption);
    else if (view->model())
        view->model()->setHeaderData(0, Qt::Horizontal, caption);
    QHeaderView *header = nullptr;
    if (auto *tree = qobject_cast<QTreeView *>(view))
        header = tree->header();
    else if (auto *table = qobject_cast<QTableView *>(view))
        header = table->horizontalHeader();
    if (header) {
        std::array<int, 5> captionWidths{};
        for (int i = 0; i < 5; ++i)
            captionWidths[i] = header->sectionSizeHint(i);
        // The status column holds the longest word a job shows there, in the
        // language shown, whole.
        const QFontMetrics metrics(view->font());
        // Room around the word: twice the style's focus-frame margin plus 12 pixels.
        const int margin = 2 * view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 12;
        for (const char *status : {"Status", "Failed"}) {
            const QString key = QLatin1String(status);
            // The words are read from the language text's Add section under Status and Failed. The
            // wider of the two sets the column's minimum.
            const QString word = uiText(langIni, QStringLiteral("Add"), key);
            captionWidths[4] = std::max(captionWidths[4], metrics.horizontalAdvance(word) + margin);
        }
        // Column 0 gives up whatever the other columns need beyond their planned widths.
        const std::array<int, 5> widths = fitColumnWidths(plan.columnWidths, captionWidths);
        for (int i = 0; i < 5; ++i)
            header->resizeSection(i, widths[i]);
    }
}

void SkinLayout::placeProductName(const SkinLayoutPlan &plan)
{
    QWidget *panel = control(QStringLiteral("pl_appname"));
    if (!panel || !m_nameLabel)
        return;
    const QPixmap pix(productPicturePath());
    // Without a product picture the whole panel is hidden, and the label keeps its old state.
    if (pix.isNull()) {
        panel->hide();
        return;
    }
    m_nameLabel->setPixmap(pix);
    // The label sits at the panel's origin at the picture's full size. The panel's width comes
    // from the plan, and its height from the picture.
    m_nameLabel->setGeometry(QRect(QPoint(0, 0), pix.size()));
    panel->setGeometry(QRect(plan.titlePos, QSize(plan.titleWidth, pix.height())));
    panel->show();
    // Raised so that controls placed over the same area do not cover it.
    panel->raise();
}

void SkinLayout::beginWindowDrag(const QPoint &at)
{
    // at is in the name label's coordinates, where the press happened.
    m_pressedAt = at;
    m_dragging = true;
}

void SkinLayout::dragWindow(const QPoint &at)
{
    // The button state is asked of the system: a release that happened
    // outside the window must end the drag too.
    if (!m_dragging || !(QGuiApplication::mouseButtons() & Qt::LeftButton) || !m_window)
        return;
    // Example: pressed at (10,5), moved to (14,8), so the window moves by (4,3). The label moves
    // with the window, so the pressed point stays under the pointer.
    m_window->move(m_window->pos() + at - m_pressedAt);
}

void SkinLayout::endWindowDrag()
{
    m_dragging = false;
}

bool SkinLayout::eventFilter(QObject *watched, QEvent *event)
{
    // Resizes of the window re-place anchored controls. Events on the label are handled separately
    // below.
    if (watched == m_window && event->type() == QEvent::Resize)
        followWindow();
    if (watched == m_nameLabel) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: beginWindowDrag(static_cast<QMouseEvent *>(event)->position().toPoint()); break;
        case QEvent::MouseMove: dragWindow(static_cast<QMouseEvent *>(event)->position().toPoint()); break;
        case QEvent::MouseButtonRelease: endWindowDrag(); break;
        default: break;
        }
    }
    // The base filter returns false, so every event still reaches the window or label.
    return QObject::eventFilter(watched, event);
}

}  // namespace tw
