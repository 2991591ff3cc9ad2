// SPDX-License-Identifier: GPL-2.0-or-later
#include "SkinView.h"

#include <QApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

namespace tw {

SkinView::SkinView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Skin1"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

SkinView::~SkinView() = default;

bool SkinView::loadSkin(const QString &path)
{
    // On failure only the message changes: the document, form and picture cache loaded before all
    // stay as they were.
    SkinParseResult result = loadSkinFile(path);
    if (auto *error = std::get_if<SkinError>(&result)) {
        m_error = error->text();
        return false;
    }
    m_error.clear();
    // A new document invalidates the form built from the old one and every cached picture, so both
    // are dropped; until selectForm runs again, paintEvent draws only the palette's window colour.
    m_document = std::move(std::get<SkinDocument>(result));
    m_form.reset();
    m_pictures.clear();
    return true;
}

void SkinView::applyTo(QWidget *window)
{
    // The event filter moves from any earlier window to the new one, so only one window's resizes
    // drive the view; a null window only detaches it, and the view keeps its parent and geometry.
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (!window)
        return;
    // Becoming the window's child puts the view in the window's coordinates, so fitWindow's
    // geometry at (0,0) covers it, and lower() stacks it beneath every control already there.
    setParent(window);
    // Deleting a QLayout leaves its widgets in place as children of the window, so the controls
    // keep their own positions and the skin's design size decides the window's size.
    delete window->layout();
    window->installEventFilter(this);
    fitWindow();
    lower();
    show();
}

bool SkinView::selectForm(const QString &name)
{
    if (!m_document)
        return false;
    const SkinFormDef *def = m_document->form(name);
    if (!def)
        return false;
    // Hover, press and scroll tracking refer to objects of the form about to be replaced, so they
    // are cleared before the new form is built.
    m_hovered = nullptr;
    m_pressed = nullptr;
    m_trackingScroll = false;
    m_form = std::make_unique<SkinForm>(*m_document, *def);
    for (const auto &o : m_form->objects()) {
        // A change repaints the union of the old and new rect, widened by a pixel for antialiased
        // borders: a button moving from (10,10,20,20) to (40,10,20,20) repaints (9,9,52,22).
        connect(o.get(), &SkinObject::changed, this, [this, obj = o.get()](const QRect &before) {
            update(before.united(obj->rect()).adjusted(-1, -1, 1, 1));
        });
        connect(o.get(), &SkinObject::redrawRequested, this,
                [this, obj = o.get()] { update(obj->rect().adjusted(-1, -1, 1, 1)); });
    }
    fitWindow();
    update();
    return true;
}

void SkinView::fitWindow()
{
    if (!m_form)
        return;
    const QSize size = m_form->designSize();
    // With no window the view simply takes the design size.
    if (!m_window) {
        resize(size);
        return;
    }
    if (isResizable()) {
        m_window->setMinimumSize(size);
        // Lifting the maximum undoes a setFixedSize left by a fixed form selected earlier, which
        // would otherwise keep a resizable form from growing.
        m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        m_window->resize(size);
        followWindow();
    } else {
        m_window->setFixedSize(size);
        setGeometry(QRect(QPoint(0, 0), size));
    }
}

void SkinView::followWindow()
{
    // Both m_window and m_form are dereferenced, so callers only reach this with a window and a
    // form present.
    setGeometry(QRect(QPoint(0, 0), m_window->size()));
    m_form->setSize(m_window->size());
    update();
}

Qt::Edges SkinView::edgesAt(const QPoint &at) const
{
    // A frameless window has no border of the window system's to drag, so
    // the outermost pixels of the skin stand for it.
    constexpr int border = 5;
    Qt::Edges edges;
    // No edges when there is no window, the form is fixed, or the window is maximised or full
    // screen. In a 400x300 view, (2,298) gives Left|Bottom and (200,150) gives none.
    if (!m_window || !isResizable() || m_window->isMaximized() || m_window->isFullScreen())
        return edges;
    if (at.x() < border)
        edges |= Qt::LeftEdge;
    if (at.x() >= width() - border)
        edges |= Qt::RightEdge;
    if (at.y() < border)
        edges |= Qt::TopEdge;
    if (at.y() >= height() - border)
        edges |= Qt::BottomEdge;
    return edges;
}

bool SkinView::onTitleBar(const SkinObject *object) const
{
    // An empty titleBar in the definition means the form has no title bar, so no object matches
    // it.
    return object && m_window && !m_form->definition().titleBar.isEmpty()
        && object->name() == m_form->definition().titleBar;
}

SkinObject *SkinView::object(const QString &name) const
{
    return m_form ? m_form->object(name) : nullptr;
}

void SkinView::redraw(const QString &name)
{
    // An empty name repaints the whole view; a name the form does not know does nothing.
    if (name.isEmpty()) {
        update();
    } else if (SkinObject *o = object(name)) {
        o->redraw();
    }
}

QString SkinView::hoveredObject() const
{
    return m_hovered ? m_hovered->name() : QString();
}

QPixmap SkinView::picture(const QString &name)
{
    // Pictures load on first request and stay cached by name until another skin loads; a file that
    // fails to load is cached as a null pixmap and is not tried again.
    if (name.isEmpty() || !m_document)
        return {};
    auto it = m_pictures.find(name);
    if (it == m_pictures.end())
        it = m_pictures.insert(name, QPixmap(m_document->picturePath(name)));
    return *it;
}

void SkinView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Drawing is clipped to the damaged region. Every branch fills the whole rect first, as the
    // opaque-paint attribute requires.
    painter.setClipRegion(event->region());
    if (!m_form) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    const SkinFormDef &def = m_form->definition();
    painter.fillRect(rect(), def.color.isValid() ? def.color : palette().window().color());
    const QPixmap background = picture(def.background);
    if (!background.isNull()) {
        // A stretched background is scaled to the view; otherwise it is drawn at its own size from
        // the top-left corner.
        if (def.stretchBackground)
            painter.drawPixmap(rect(), background);
        else
            painter.drawPixmap(0, 0, background);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const auto &o : m_form->objects()) {
        // Objects paint in the form's order, so later ones cover earlier ones; an object is
        // skipped when its rect, widened by a pixel, misses the damaged region.
        if (m_form->isShown(*o) && event->region().intersects(o->rect().adjusted(-1, -1, 1, 1)))
            paintObject(painter, *o);
    }
}

void SkinView::paintObject(QPainter &painter, const SkinObject &object)
{
    const SkinObjectDef &def = object.definition();
    const QRect r = object.rect();
    // Hover counts only for an enabled object, and press only while it is also hovered, so a
    // button dragged off shows unpressed.
    const bool hovered = m_hovered == &object && object.isEnabled();
    const bool pressed = hovered && m_pressed == &object;
    // Opacity is set anew for each object; disabled objects draw at 40%.
    painter.setOpacity(object.isEnabled() ? 1.0 : 0.4);

    auto box = [&](const QColor &fill) {
        // The half-pixel inset puts the one-pixel border on whole pixels inside r, so it stays
        // crisp.
        if (!fill.isValid() && !def.border.isValid())
            return;
        QPainterPath path;
        const QRectF area = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
        path.addRoundedRect(area, def.radius, def.radius);
        if (fill.isValid())
            painter.fillPath(path, fill);
        if (def.border.isValid()) {
            painter.setPen(QPen(def.border, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(path);
        }
    };
    auto text = [&](const QColor &colour) {
        if (object.text().isEmpty())
            return;
        QFont font = this->font();
        if (!def.font.family.isEmpty())
            font.setFamily(def.font.family);
        font.setPointSize(def.font.pointSize);
        font.setBold(def.font.bold);
        painter.setFont(font);
        painter.setPen(colour);
        // A 4-pixel inset is taken on each aligned side: a 100-pixel-wide left-aligned object
        // elides its text in the middle to 96 pixels.
        const QRect area = r.adjusted(def.align & Qt::AlignLeft ? 4 : 0, 0, def.align & Qt::AlignRight ? -4 : 0, 0);
        painter.drawText(area, int(def.align),
                         QFontMetrics(font).elidedText(object.text(), Qt::ElideMiddle, area.width()));
    };

    switch (def.kind) {
    case SkinObjectKind::Fill:
    case SkinObjectKind::Picture: {
        // A Fill object prefers its own color over its background; a Picture object fills only
        // with its background. Either picture is cropped to the object's size from its top-left,
        // not scaled.
        box(def.kind == SkinObjectKind::Fill ? (def.color.isValid() ? def.color : def.background) : def.background);
        const QPixmap pix = picture(def.picture);
        if (!pix.isNull())
            painter.drawPixmap(r.topLeft(), pix, QRect(QPoint(0, 0), r.size()));
        break;
    }
    case SkinObjectKind::Text:
        box(def.background);
        text(def.color);
        break;
    case SkinObjectKind::Button: {
        // Pressed wins over hovered for both fill and picture, and each falls back to the normal
        // one when its own is missing.
        QColor fill = def.background;
        if (pressed && def.pressedBackground.isValid())
            fill = def.pressedBackground;
        else if (hovered && def.hoverBackground.isValid())
            fill = def.hoverBackground;
        box(fill);
        QPixmap pix = picture(def.picture);
        if (pressed && !picture(def.pressedPicture).isNull())
            pix = picture(def.pressedPicture);
        else if (hovered && !picture(def.hoverPicture).isNull())
            pix = picture(def.hoverPicture);
        if (!pix.isNull())
            painter.drawPixmap(r.topLeft(), pix, QRect(QPoint(0, 0), r.size()));
        text(hovered && def.hoverColor.isValid() ? def.hoverColor : def.color);
        break;
    }
    case SkinObjectKind::ScrollBar: {
        // The track is a third of the height (at least 2) and centred vertically; the thumb is a
        // circle of the rect's height. For r = 100x10 at x 0, range 0..100 and position 50, the
        // track is 3 high and the thumb starts at x 45.
        const qreal trackHeight = std::max(2, r.height() / 3);
        const QRectF track(r.left(), r.center().y() - trackHeight / 2 + 0.5, r.width(), trackHeight);
        QPainterPath path;
        path.addRoundedRect(track, trackHeight / 2, trackHeight / 2);
        painter.fillPath(path, def.color);
        const int span = def.maximum - def.minimum;
        const qreal d = r.height();
        const qreal x = r.left() + (r.width() - d) * (object.position() - def.minimum) / span;
        painter.setPen(Qt::NoPen);
        painter.setBrush(def.thumbColor);
        painter.drawEllipse(QRectF(x, r.top(), d, d).adjusted(0.5, 0.5, -0.5, -0.5));
        break;
    }
    }
}

void SkinView::setHovered(SkinObject *object)
{
    // Only a real change repaints, and then only the old and new objects' rects.
    if (m_hovered == object)
        return;
    if (m_hovered)
        update(m_hovered->rect().adjusted(-1, -1, 1, 1));
    m_hovered = object;
    if (object)
        update(object->rect().adjusted(-1, -1, 1, 1));
}

void SkinView::trackScroll(SkinObject *bar, const QPoint &at)
{
    const SkinObjectDef &def = bar->definition();
    const QRect r = bar->rect();
    // The inverse of the thumb placement in paintObject: the pointer is taken as the thumb's
    // centre and clamped to the travel. The floor of 1 keeps the division valid when the bar is no
    // wider than tall.
    const int travel = std::max(1, r.width() - r.height());
    const int offset = std::clamp(at.x() - r.left() - r.height() / 2, 0, travel);
    // The product is formed in 64 bits so a wide range times the offset cannot overflow int. For r
    // = 100x10 at x 0, range 0..100 and the pointer at x 55: offset 50, travel 90, position 55.
    bar->setPosition(def.minimum + static_cast<int>(qint64(offset) * (def.maximum - def.minimum) / travel));
    emit scrollTracked(bar->name(), bar->position());
}

void SkinView::mousePressEvent(QMouseEvent *event)
{
    const Qt::Edges edges = edgesAt(event->position().toPoint());
    // edgesAt returns edges only when m_window is set, so dereferencing it here is guarded; a left
    // press on an edge hands the drag to the window system and ends there.
    if (edges && event->button() == Qt::LeftButton && m_window->windowHandle()
        && m_window->windowHandle()->startSystemResize(edges))
        return;
    SkinObject *o = m_form ? m_form->objectAt(event->position().toPoint()) : nullptr;
    // The move starts once the pointer is dragged, so that a double-click
    // on the title bar still reaches the window.
    m_titlePressedAt.reset();
    if (onTitleBar(o) && event->button() == Qt::LeftButton)
        m_titlePressedAt = event->position().toPoint();
    m_pressed = o;
    // Setting hover on press shows the pressed look at once, even when no move came first.
    setHovered(o);
    emit mouseDown(o ? o->name() : QString());
    // A left press on a scroll bar jumps the thumb under the pointer and starts tracking.
    if (o && o->kind() == SkinObjectKind::ScrollBar && event->button() == Qt::LeftButton) {
        m_trackingScroll = true;
        trackScroll(o, event->position().toPoint());
    }
}

void SkinView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // A pending title press becomes a system move once the pointer has moved the platform's drag
    // distance, and that move event goes no further.
    if (m_titlePressedAt && (event->buttons() & Qt::LeftButton)
        && (at - *m_titlePressedAt).manhattanLength() >= QApplication::startDragDistance()) {
        m_titlePressedAt.reset();
        if (m_window->windowHandle())
            m_window->windowHandle()->startSystemMove();
        return;
    }
    // While a bar is tracked, every move goes to it; hover and the cursor stay as they were.
    if (m_trackingScroll && m_pressed) {
        trackScroll(m_pressed, at);
        emit mouseMoved(m_pressed->name());
        return;
    }
    SkinObject *o = m_form ? m_form->objectAt(at) : nullptr;
    setHovered(o);
    const Qt::Edges edges = edgesAt(at);
    // The cursor shows what a press here would resize: diagonal at the corners, horizontal on the
    // side edges, vertical on the top and bottom.
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
        setCursor(Qt::SizeFDiagCursor);
    else if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge))
        setCursor(Qt::SizeBDiagCursor);
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        setCursor(Qt::SizeHorCursor);
    else if (edges)
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
    emit mouseMoved(o ? o->name() : QString());
}

void SkinView::mouseDoubleClickEvent(QMouseEvent *event)
{
    SkinObject *o = m_form ? m_form->objectAt(event->position().toPoint()) : nullptr;
    if (onTitleBar(o) && isResizable() && event->button() == Qt::LeftButton) {
        // XOR toggles the maximised state, so a second double-click restores the window.
        m_window->setWindowState(m_window->windowState() ^ Qt::WindowMaximized);
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void SkinView::mouseReleaseEvent(QMouseEvent *event)
{
    SkinObject *o = m_form ? m_form->objectAt(event->position().toPoint()) : nullptr;
    SkinObject *pressed = m_pressed;
    const bool wasTracking = m_trackingScroll;
    // State is cleared before any signal is sent, so handlers see a view with nothing pressed.
    m_pressed = nullptr;
    m_trackingScroll = false;
    m_titlePressedAt.reset();
    if (pressed)
        update(pressed->rect().adjusted(-1, -1, 1, 1));
    // A scroll drag ends on its bar wherever the pointer is released, so mouseUp names the bar and
    // an enabled bar is clicked; any other click needs press and release over the same enabled
    // object with the left button.
    if (wasTracking && pressed)
        o = pressed;
    emit mouseUp(o ? o->name() : QString());
    if (o && o == pressed && o->isEnabled() && event->button() == Qt::LeftButton)
        emit clicked(o->name());
}

void SkinView::leaveEvent(QEvent *event)
{
    setHovered(nullptr);
    QWidget::leaveEvent(event);
}

bool SkinView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize && m_form && isResizable()) {
        // A resizable form follows every window resize.
        followWindow();
    } else if (watched == m_window && event->type() == QEvent::Resize && m_form) {
        // The window keeps the form's size: a resize made past the size limits
        // (on the window system's side) would leave an empty margin beside it.
        setGeometry(QRect(QPoint(0, 0), m_form->designSize()));
        // The resize back is queued so that it does not run inside the resize event now being
        // delivered.
        if (m_window->size() != m_form->designSize())
            QMetaObject::invokeMethod(
                m_window, [window = m_window, size = m_form->designSize()] { window->resize(size); },
                Qt::QueuedConnection);
    }
    // The base result is returned, so the window still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

}  // namespace tw
