#pragma once

// Where a view that scrolls by whole lines stands, as far as its scroll bar needs to know.
struct LineViewExtent
{
    int lineCount = 0;
    // Whole rows the view shows at once.
    int visibleRows = 0;
    // What one page of the bar stands for: its page step, which also sizes the thumb.
    int pageRows = 0;
    int topLine = 0;
    // The view's own limit for its top line: the bar offers no more than the view takes.
    int lastTopLine = 0;
};

// What a scroll bar shows for such a view: its range is 0 to `maximum`.
struct LineScrollSetup
{
    int maximum = 0;
    int pageStep = 1;
    int value = 0;
    bool visible = false;
};

// The arithmetic that keeps a line scroll bar in step with a line view (the practice view,
// the editor, the help text), kept apart from the widgets.
class LineScrolling
{
public:
    LineScrolling() = delete;

    // The bar shows while the view can scroll, and also for a text that exactly fills it.
    static LineScrollSetup setup(const LineViewExtent &view);

    // The last top line of a view that lets a text which exactly fills it scroll by one line.
    static int lastTopLine(int lineCount, int visibleRows);

    // A thumb whose share of the groove is the share of the text in view, partial row
    // included; longer than the groove when the text is shorter than the view.
    static int shownShareThumb(int viewHeight, int lineHeight, int lineCount, int grooveLength);
    // The page step that gives a bar with range 0 to `maximum` a thumb of `thumb` pixels: the
    // style sizes a thumb as groove × page / (range + page).
    static int pageStepForThumb(int thumb, int maximum, int grooveLength);
};
