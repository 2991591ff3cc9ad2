/*
 * A widget that loads a skin file, shows one of its forms as the bottom layer of a host window,
 * paints each object itself and reports mouse activity as object-name signals. loadSkin replaces
 * the document, selectForm builds a SkinForm from it, and applyTo embeds the view in a window.
 * Both selectForm and applyTo call fitWindow, so their order does not matter. Pictures are cached
 * by name for the current document. The hover and pressed pointers point into the current form,
 * and scroll bars are dragged through trackScroll.
 */
#include "SkinView.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace tw {

SkinView::SkinView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Skin1"));
    // Move events are needed without a pressed button so that hover highlights and hover hints
    // follow the pointer.
    setMouseTracking(true);
    // paintEvent fills the whole rectangle itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

SkinView::~SkinView() = default;

bool SkinView::loadSkin(const QString &path)
{
    SkinParseResult result = loadSkinFile(path);
    // On failure only the error text changes; the previous document, form and picture cache stay
    // in use.
    if (auto *error = std::get_if<SkinError>(&result)) {
        m_error = error->text();
        return false;
    }
    m_error.clear();
    m_document = std::move(std::get<SkinDocument>(result));
    // After a successful load no form is shown until selectForm is called, and cached pictures are
    // dropped because names now resolve against the new document.
    m_form.reset();
    m_pictures.clear();
    return true;
}

void SkinView::applyTo(QWidget *window)
{
    // The filter is taken off the previous host, so only the current window is kept at the form's
    // size.
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (!window)
        return;
    setParent(window);
    // Any existing layout of the host is deleted so it cannot rearrange the window.
    delete window->layout();
    window->installEventFilter(this);
    fitWindow();
    // The view goes below the window's other children so that real widgets stay on top of the
    // skin.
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
    // These point into the form about to be replaced, so they are cleared before the old form is
    // destroyed.
    m_hovered = nullptr;
    m_pressed = nullptr;
    m_trackingScroll = false;
    m_form = std::make_unique<SkinForm>(*m_document, *def);
    for (const auto &o : m_form->objects()) {
        connect(o.get(), &SkinObject::changed, this, [this, obj = o.get()](const QRect &before) {
            // Repaints the union of the old and new rectangles, grown by a pixel to cover
            // antialiased edges.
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
    const QSize size = m_form->size();
    // With a host, the window is locked to the form size and the view covers it; without one, only
    // the view is resized.
    if (m_window) {
        m_window->setFixedSize(size);
        setGeometry(QRect(QPoint(0, 0), size));
    } else {
        resize(size);
    }
}

SkinObject *SkinView::object(const QString &name) const
{
    return m_form ? m_form->object(name) : nullptr;
}

void SkinView::redraw(const QString &name)
{
    // An empty name repaints the whole view; an unknown name is ignored.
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
    if (name.isEmpty() || !m_document)
        return {};
    auto it = m_pictures.find(name);
    // A file that fails to load is cached as a null pixmap, so it is not retried on every paint.
    // An empty name or a missing document returns null without caching.
    if (it == m_pictures.end())
        it = m_pictures.insert(name, QPixmap(m_document->picturePath(name)));
    return *it;
}

void SkinView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    if (!m_form) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    const SkinFormDef &def = m_form->definition();
    // An invalid form colour falls back to the palette's window colour. The background picture is
    // drawn unscaled at the top-left corner.
    painter.fillRect(rect(), def.color.isValid() ? def.color : palette().window().color());
    const QPixmap background = picture(def.background);
    if (!background.isNull())
        painter.drawPixmap(0, 0, background);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Painted in definition order, so later objects cover earlier ones; objects outside the dirty
    // region, grown by a pixel, are skipped.
    for (const auto &o : m_form->objects()) {
        if (m_form->isShown(*o) && event->region().intersects(o->rect().adjusted(-1, -1, 1, 1)))
            paintObject(painter, *o);
    }
}

void SkinView::paintObject(QPainter &painter, const SkinObject &object)
{
    const SkinObjectDef &def = object.definition();
    const QRect r = object.rect();
    const bool hovered = m_hovered == &object;
    // A button looks pressed only while the pointer is still over it; once the pointer moves off,
    // the hover pointer moves elsewhere.
    const bool pressed = hovered && m_pressed == &object;

    auto box = [&](const QColor &fill) {
        if (!fill.isValid() && !def.border.isValid())
            return;
        QPainterPath path;
        // The half-pixel inset puts the one-pixel border on pixel centres so it draws crisp.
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
        // Leaves 4 pixels of padding on the aligned side only; centred text gets none.
        const QRect area = r.adjusted(def.align & Qt::AlignLeft ? 4 : 0, 0, def.align & Qt::AlignRight ? -4 : 0, 0);
        // Text too wide for the area is shortened in the middle.
        painter.drawText(area, int(def.align), QFontMetrics(font).elidedText(object.text(), Qt::ElideMiddle, area.width()));
    };

    switch (def.kind) {
    case SkinObjectKind::Fill:
    case SkinObjectKind::Picture: {
        // Fill uses its colour, or its background when the colour is invalid; Picture uses only
        // the background. The picture is drawn unscaled and cropped to the object's rectangle.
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
        QColor fill = def.background;
        if (pressed && def.pressedBackground.isValid())
            fill = def.pressedBackground;
        else if (hovered && def.hoverBackground.isValid())
            fill = def.hoverBackground;
        box(fill);
        QPixmap pix = picture(def.picture);
        // Repeated picture() calls hit the cache after the first load.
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
        // The track is a third of the height thick and at least 2 pixels, e.g. a height of 12
        // gives 4.
        const qreal trackHeight = std::max(2, r.height() / 3);
        const QRectF track(r.left(), r.center().y() - trackHeight / 2 + 0.5, r.width(), trackHeight);
        QPainterPath path;
        path.addRoundedRect(track, trackHeight / 2, trackHeight / 2);
        painter.fillPath(path, def.color);
        const int span = def.maximum - def.minimum;
        const qreal d = r.height();
        // The thumb is a circle as wide as the bar is high, moving from the left edge to the right
        // edge minus its diameter. For a bar at left 0, 112 wide and 12 high, with range 0..100
        // and position 50, x is 100*50/100 = 50.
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
    if (m_hovered == object)
        return;
    // Both the old and the new hovered rectangles are repainted so the highlight moves cleanly.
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
    // The thumb centre sits under the pointer. For a bar at left 10, 112 wide and 12 high with
    // range 0..100, a press at x=66 gives an offset of 50, a travel of 100 and a position of 50.
    // The product is widened to 64 bits so that large ranges do not overflow.
    const int travel = std::max(1, r.width() - r.height());
    const int offset = std::clamp(at.x() - r.left() - r.height() / 2, 0, travel);
    bar->setPosition(def.minimum + static_cast<int>(qint64(offset) * (def.maximum - def.minimum) / travel));
    // Emitted on every tracked move, even when the clamped position did not change.
    emit scrollTracked(bar->name(), bar->position());
}

void SkinView::mousePressEvent(QMouseEvent *event)
{
    SkinObject *o = m_form ? m_form->objectAt(event->position().toPoint()) : nullptr;
    m_pressed = o;
    setHovered(o);
    // Emitted for any mouse button; an empty name means the press hit no object.
    emit mouseDown(o ? o->name() : QString());
    if (o && o->kind() == SkinObjectKind::ScrollBar && event->button() == Qt::LeftButton) {
        m_trackingScroll = true;
        trackScroll(o, event->position().toPoint());
    }
}

void SkinView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // During a drag the pressed bar receives every move, even outside its rectangle, and hover is
    // not updated.
    if (m_trackingScroll && m_pressed) {
        trackScroll(m_pressed, at);
        emit mouseMoved(m_pressed->name());
        return;
    }
    SkinObject *o = m_form ? m_form->objectAt(at) : nullptr;
    setHovered(o);
    emit mouseMoved(o ? o->name() : QString());
}

void SkinView::mouseReleaseEvent(QMouseEvent *event)
{
    SkinObject *o = m_form ? m_form->objectAt(event->position().toPoint()) : nullptr;
    SkinObject *pressed = m_pressed;
    const bool wasTracking = m_trackingScroll;
    m_pressed = nullptr;
    m_trackingScroll = false;
    if (pressed)
        update(pressed->rect().adjusted(-1, -1, 1, 1));
    // After a drag, mouseUp names the bar wherever the pointer was released. A click needs a
    // left-button release over the object that was pressed.
    if (wasTracking && pressed)
        o = pressed;
    emit mouseUp(o ? o->name() : QString());
    if (o && o == pressed && event->button() == Qt::LeftButton)
        emit clicked(o->name());
}

void SkinView::leaveEvent(QEvent *event)
{
    // Clears the hover highlight when the pointer leaves the view.
    setHovered(nullptr);
    QWidget::leaveEvent(event);
}

bool SkinView::eventFilter(QObject *watched, QEvent *event)
{
    // The window keeps the form's size: a resize made past the size limits
    // (on the window system's side) would leave an empty margin beside it.
    if (watched == m_window && event->type() == QEvent::Resize && m_form) {
        // The resize back is queued, so it runs from the event loop after this resize event has
        // been handled rather than from inside it.
        setGeometry(QRect(QPoint(0, 0), m_form->size()));
        if (m_window->size() != m_form->size())
            QMetaObject::invokeMethod(m_window, [window = m_window, size = m_form->size()] { window->resize(size); },
                                      Qt::QueuedConnection);
    }
    // The event is always passed on; this filter never consumes it.
    return QWidget::eventFilter(watched, event);
}

}  // namespace tw
