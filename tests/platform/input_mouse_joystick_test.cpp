// The kit's mouse and joystick operations over the input state.
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "tools/test_pilot/pilot.h"

namespace {

class MouseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        machine_start_virtual_for_tests();
        input_set_mouse_present(true);
        ASSERT_NE(init_mouse(), -1);
    }
};

struct ButtonQuery {
    int count, x, y;
};

ButtonQuery query(int n)
{
    ButtonQuery q{-1, -1, -1};
    get_mouse_button_event(n, &q.count, &q.x, &q.y);
    return q;
}

TEST(MouseAbsent, NoMouseAnswersNothing)
{
    machine_start_virtual_for_tests();
    EXPECT_EQ(init_mouse(), -1);
    input_mouse_event(50, 60, 1);
    ButtonQuery q = query(1);
    EXPECT_EQ(q.count, 0);
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, 0);
    int x = -1, y = -1, buttons = -1;
    get_mouse_state(&x, &y, &buttons);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(buttons, 0);
    show_mouse_cursor(1);
    EXPECT_FALSE(input_mouse_cursor_visible());
}

TEST_F(MouseTest, PressAndReleaseQueriesCountSinceTheLastQueryOfTheirKind)
{
    input_mouse_event(10, 20, 1);   // press 1
    input_mouse_event(30, 40, 0);   // release 1
    input_mouse_event(50, 60, 1);   // press 2, the last one
    input_mouse_event(70, 80, 3);   // right button down as well

    ButtonQuery presses = query(1);
    EXPECT_EQ(presses.count, 2);
    EXPECT_EQ(presses.x, 50);
    EXPECT_EQ(presses.y, 60);
    // Asked again: nothing new, and the point is (0, 0).
    ButtonQuery again = query(1);
    EXPECT_EQ(again.count, 0);
    EXPECT_EQ(again.x, 0);
    EXPECT_EQ(again.y, 0);
    // The press query left the releases alone.
    ButtonQuery releases = query(-1);
    EXPECT_EQ(releases.count, 1);
    EXPECT_EQ(releases.x, 30);
    EXPECT_EQ(releases.y, 40);
    ButtonQuery right = query(2);
    EXPECT_EQ(right.count, 1);
    EXPECT_EQ(right.x, 70);
    EXPECT_EQ(right.y, 80);
    EXPECT_EQ(query(-2).count, 0);
    // Buttons that do not exist.
    for (int n : {0, 4, -4, -2147483647 - 1}) {
        ButtonQuery q = query(n);
        EXPECT_EQ(q.count, 0) << n;
        EXPECT_EQ(q.x, 0) << n;
    }
    int x, y, buttons;
    get_mouse_state(&x, &y, &buttons);
    EXPECT_EQ(x, 70);
    EXPECT_EQ(y, 80);
    EXPECT_EQ(buttons, 3);
}

TEST_F(MouseTest, LimitsConfineTheCursor)
{
    int x, y, buttons;
    get_mouse_state(&x, &y, &buttons);
    EXPECT_EQ(x, 160);   // the driver starts at the centre
    EXPECT_EQ(y, 120);
    set_mouse_limits(0, 319, 155, 239);
    get_mouse_state(&x, &y, &buttons);
    EXPECT_EQ(y, 155);   // moved into the new limits at once
    input_mouse_event(10, 10, 1);
    ButtonQuery q = query(1);
    EXPECT_EQ(q.x, 10);
    EXPECT_EQ(q.y, 155);   // events report the confined position
    move_mouse_cursor(400, -5);
    get_mouse_state(&x, &y, &buttons);
    EXPECT_EQ(x, 319);
    EXPECT_EQ(y, 155);
    // Limits given the wrong way round or off the screen.
    set_mouse_limits(300, 20, 500, -10);
    move_mouse_cursor(0, 0);
    get_mouse_state(&x, &y, &buttons);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 0);
    move_mouse_cursor(1000, 1000);
    get_mouse_state(&x, &y, &buttons);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 239);
    // The driver's reset brings back the whole screen, the centre and a hidden cursor.
    show_mouse_cursor(1);
    EXPECT_TRUE(input_mouse_cursor_visible());
    init_mouse();
    EXPECT_FALSE(input_mouse_cursor_visible());
    get_mouse_state(&x, &y, &buttons);
    EXPECT_EQ(x, 160);
    EXPECT_EQ(y, 120);
    EXPECT_EQ(query(1).count, 0);
}

// The window draws the cursor into each picture it shows. A program hides the cursor around
// a page flip and shows it again on the new page: the picture of the flip keeps the cursor,
// and one shown after a hide for good does not.
TEST_F(MouseTest, PicturesKeepTheCursorThroughAHideAndShowAroundAFlip)
{
    EXPECT_FALSE(input_take_mouse_cursor_for_picture());   // hidden after the reset
    show_mouse_cursor(1);
    EXPECT_TRUE(input_take_mouse_cursor_for_picture());
    for (int frame = 0; frame < 3; ++frame) {
        show_mouse_cursor(0);   // hide, flip (the picture), show
        EXPECT_TRUE(input_take_mouse_cursor_for_picture());
        show_mouse_cursor(1);
    }
    show_mouse_cursor(0);   // hidden for good: the next picture is the last with it
    EXPECT_TRUE(input_take_mouse_cursor_for_picture());
    EXPECT_FALSE(input_take_mouse_cursor_for_picture());
    show_mouse_cursor(1);
    init_mouse();   // the driver's reset hides it at once
    EXPECT_FALSE(input_take_mouse_cursor_for_picture());
    show_mouse_cursor(1);
    input_set_mouse_present(false);
    EXPECT_FALSE(input_take_mouse_cursor_for_picture());
}

TEST(Joystick, AbsentSticksAnswerMinusOne)
{
    machine_start_virtual_for_tests();
    for (int stick : {1, 2}) {
        EXPECT_EQ(init_joystick(stick), -1);
        EXPECT_EQ(read_joystick_x(stick), -1);
        EXPECT_EQ(read_joystick_y(stick), -1);
        EXPECT_EQ(read_joystick_buttons(stick), 0);
    }
    input_joystick_event(2, true, 140, 160, 3);
    EXPECT_EQ(init_joystick(1), -1);
    EXPECT_EQ(init_joystick(2), 0);
    EXPECT_EQ(read_joystick_x(2), 140);
    EXPECT_EQ(read_joystick_y(2), 160);
    EXPECT_EQ(read_joystick_buttons(2), 3);
    // A stick with one axis: the other does not answer.
    input_joystick_event(1, true, 150, -1, 1);
    EXPECT_EQ(init_joystick(1), 0);
    EXPECT_EQ(read_joystick_x(1), 150);
    EXPECT_EQ(read_joystick_y(1), -1);
    // Sticks that do not exist, and a stick unplugged.
    EXPECT_EQ(init_joystick(0), -1);
    EXPECT_EQ(read_joystick_x(3), -1);
    input_joystick_event(2, false, 0, 0, 0);
    EXPECT_EQ(read_joystick_x(2), -1);
    EXPECT_EQ(read_joystick_buttons(2), 0);
}

}   // namespace
