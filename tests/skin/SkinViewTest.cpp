// SPDX-License-Identifier: GPL-2.0-or-later
#include "skin/SkinView.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace tw;

namespace {

// Sends a synthetic mouse event straight to the widget; sendEvent delivers it at once, so any
// signal it causes is already in the spies on return. The event's button is NoButton for moves and
// Left otherwise, while buttons gives the state held after the event, hence NoButton on release.
void mouse(QWidget &widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons = Qt::LeftButton)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// main holds a shown button, a hidden one, a fill group with a text object inside it and a scroll
// bar ranging from 0 to 100; second is an empty 120 by 80 form that is used after a failed load.
const QByteArray kSkin = "form main\n  size 300 200\n"
                         "button ok 10 10 50 20\n"
                         "button hidden 100 10 50 20\n  hidden\n"
                         "fill group 200 100 80 80\n"
                         "text inside 210 110 40 20\n  parent group\n"
                         "scrollbar bar 10 150 110 10\n  range 0 100\n"
                         "form second\n  size 120 80\n";

}  // namespace

TEST(SkinView, ReportsEachPointerEventWithTheObjectUnderIt)
{
    QTemporaryDir dir;
    QWidget window;
    SkinView view;
    ASSERT_TRUE(view.loadSkin(test::writeFile(dir, "test.skn", kSkin)));
    // applyTo ties the view to the window, so selecting a form resizes the window to the form's
    // size.
    view.applyTo(&window);
    ASSERT_TRUE(view.selectForm(QStringLiteral("main")));
    EXPECT_EQ(window.size(), QSize(300, 200));

    QSignalSpy clicked(&view, &SkinView::clicked);
    QSignalSpy down(&view, &SkinView::mouseDown);
    QSignalSpy up(&view, &SkinView::mouseUp);
    QSignalSpy moved(&view, &SkinView::mouseMoved);

    mouse(view, QEvent::MouseMove, {20, 15}, Qt::NoButton);
    mouse(view, QEvent::MouseButtonPress, {20, 15});
    mouse(view, QEvent::MouseButtonRelease, {25, 18}, Qt::NoButton);
    EXPECT_EQ(moved.takeFirst().at(0).toString(), QStringLiteral("ok"));
    EXPECT_EQ(down.takeFirst().at(0).toString(), QStringLiteral("ok"));
    EXPECT_EQ(up.takeFirst().at(0).toString(), QStringLiteral("ok"));
    EXPECT_EQ(clicked.takeFirst().at(0).toString(), QStringLiteral("ok"));

    // Pressed on one object and released on another is no click.
    mouse(view, QEvent::MouseButtonPress, {20, 15});
    // The release lands on inside, the text object within group, so the innermost object is
    // reported.
    mouse(view, QEvent::MouseButtonRelease, {220, 120}, Qt::NoButton);
    EXPECT_EQ(up.takeFirst().at(0).toString(), QStringLiteral("inside"));
    EXPECT_TRUE(clicked.isEmpty());
    down.clear();

    // A hidden object, and the children of a hidden parent, are not there;
    // the bare background reports an empty name.
    mouse(view, QEvent::MouseButtonPress, {110, 15});
    EXPECT_EQ(down.takeFirst().at(0).toString(), QString());
    // Hiding the parent also takes its child out of hit testing.
    view.object(QStringLiteral("group"))->hide();
    mouse(view, QEvent::MouseMove, {220, 120}, Qt::NoButton);
    EXPECT_EQ(moved.takeLast().at(0).toString(), QString());
    view.object(QStringLiteral("hidden"))->show();
    mouse(view, QEvent::MouseMove, {110, 15}, Qt::NoButton);
    EXPECT_EQ(moved.takeLast().at(0).toString(), QStringLiteral("hidden"));
}

TEST(SkinView, DraggingAScrollBarTracksItsPosition)
{
    QTemporaryDir dir;
    SkinView view;
    ASSERT_TRUE(view.loadSkin(test::writeFile(dir, "test.skn", kSkin)));
    ASSERT_TRUE(view.selectForm(QStringLiteral("main")));
    QSignalSpy tracked(&view, &SkinView::scrollTracked);

    // The thumb is as wide as the bar is high: 100 pixels of travel.
    mouse(view, QEvent::MouseButtonPress, {15, 155});
    mouse(view, QEvent::MouseMove, {65, 155});
    mouse(view, QEvent::MouseMove, {500, 155});
    mouse(view, QEvent::MouseButtonRelease, {500, 155}, Qt::NoButton);
    ASSERT_EQ(tracked.size(), 3);
    EXPECT_EQ(tracked.at(0).at(0).toString(), QStringLiteral("bar"));
    EXPECT_EQ(tracked.at(0).at(1).toInt(), 0);
    EXPECT_EQ(tracked.at(1).at(1).toInt(), 50);
    EXPECT_EQ(tracked.at(2).at(1).toInt(), 100);
    EXPECT_EQ(view.object(QStringLiteral("bar"))->position(), 100);

    // setPosition clamps below the range, so -20 becomes 0.
    view.object(QStringLiteral("bar"))->setPosition(-20);
    EXPECT_EQ(view.object(QStringLiteral("bar"))->position(), 0);
}

TEST(SkinView, AMalformedSkinIsRefusedWithItsFileAndLineAndTheOldOneStays)
{
    QTemporaryDir dir;
    SkinView view;
    ASSERT_TRUE(view.loadSkin(test::writeFile(dir, "test.skn", kSkin)));
    const QString bad = test::writeFile(dir, "test.skn", "form main\n  size 10 10\ntext t 1 2 3\n");
    EXPECT_FALSE(view.loadSkin(bad));
    EXPECT_EQ(view.errorText(), bad + QStringLiteral(":3: expected \"text NAME LEFT TOP WIDTH HEIGHT\""));
    // The earlier skin stays loaded, so its second form can still be selected.
    EXPECT_TRUE(view.selectForm(QStringLiteral("second")));
    EXPECT_FALSE(view.selectForm(QStringLiteral("nope")));
    // ok belongs to main, not to the selected form, so the lookup finds nothing.
    EXPECT_EQ(view.object(QStringLiteral("ok")), nullptr);
}
