/*
 * Builds the main window and connects its parts: the practice session, the panels laid over it,
 * files, speech, recitation and progress. Pictures, bar labels and keys are turned into commands,
 * and execute() hands each command to the part that does it. Construction runs in a fixed order,
 * since later parts use earlier ones; the settings are applied at the first show, and a long text
 * is loaded only after the first paint. Geometry goes through layoutPass(), which fits the panels
 * and the window's shape to the current size.
 */
#include "app/ui/main_window.h"

#include "app/ui/amount_track_bar.h"
#include "app/ui/bottom_bar.h"
#include "app/ui/hint_bubble.h"
#include "app/ui/hint_tracker.h"
#include "app/ui/key_dispatcher.h"
#include "app/ui/practice_panel.h"
#include "app/ui/practice_presenter.h"
#include "app/ui/title_strip.h"
#include "app/ui/window_ground.h"
#include "collection/ui/collection_browser.h"
#include "collection/ui/collection_panels.h"
#include "collection/ui/text_editor.h"
#include "dialogs/ui/export_file_dialog.h"
#include "dialogs/ui/help_panel.h"
#include "dialogs/ui/message_dialog.h"
#include "export/html_writer.h"
#include "files/ui/drop_receiver.h"
#include "files/ui/text_file_opener.h"
#include "files/ui/text_file_saver.h"
#include "files/ui/worksheet_preview.h"
#include "practice/guarded.h"
#include "practice/practice_session.h"
#include "practice/ui/practice_view.h"
#include "progress/progress_store.h"
#include "progress/ui/progress_controller.h"
#include "progress/ui/progress_options_section.h"
#include "recite/ui/aloud_controller.h"
#include "recite/ui/recite_controller.h"
#include "settings/color_scheme.h"
#include "settings/preferences.h"
#include "speech/recognition_model.h"
#include "speech/ui/speech_controller.h"
#include "speech/ui/speech_options_section.h"
#include "widgets/banded_paint.h"
#include "widgets/caption_label.h"
#include "widgets/chrome_palette.h"
#include "widgets/hint.h"
#include "widgets/object_names.h"
#include "widgets/picture_button.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QListView>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <utility>

using namespace Qt::StringLiterals;
namespace Names = ObjectNames::MainForm;

namespace {

// The window as designed at its initial size: the practice panel keeps these distances to the
// edges, the pictures theirs to the right and lower edges.
constexpr int designWidth = Settings::initialWidth;
constexpr int designHeight = Settings::initialHeight;
constexpr int panelLeft = 46;
constexpr int panelTop = 43;
// The practice panel is 706 by 509 at the design size, and these gaps are what remains beyond its
// right and lower edges. placeChrome() subtracts them from the current size, so growth goes to the
// panel: a window 100 wider than designed has a panel 806 wide.
constexpr int panelRightGap = designWidth - 46 - 706;
constexpr int panelBottomGap = designHeight - 43 - 509;

} // namespace

// The order matters. buildChrome() makes the panel that the presenter needs, and startUp() starts
// the session whose collection and data folder the attach functions use. The speech options attach
// to the options panel, and the progress options to the speech options, so display, speech and
// progress must follow in that order; attachAloud() and attachProgress() also connect to the
// recite controller.
MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(Names::window);
    setWindowTitle(tr("Versalo"));
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(600, 600);
    resize(designWidth, designHeight);
    // The thin rim takes the raster engine milliseconds: the first ground's strip is drawn on
    // a thread while the window is built, at the height it has unless the settings change it.
    m_ground.prepare(size(), devicePixelRatioF(), cornerDiameter / 2.0);

    buildChrome();
    m_practice = new PracticeSession(this);
    m_presenter = new PracticePresenter(m_practice, m_panel, this);
    // A panel laid over the practice panel keeps the focus it has.
    connect(m_presenter, &PracticePresenter::rendered, this, &MainWindow::focusPracticeView);
    connect(m_presenter, &PracticePresenter::rendered, this, &MainWindow::rendered);
    layoutPass();
    startUp();

    attachCollectionPanels();
    attachDisplayPanels();
    attachFiles();
    attachSpeech();
    attachRecitePanel();
    attachAloud();
    attachProgress();
    followBrowserCurrentItem();

    // Last, because the key handlers use m_aloud and m_speech without a null check.
    connectKeys();
}

// Each font is asked of the class that uses it, so a change made there is followed here.
QList<QFont> MainWindow::firstPaintFaces()
{
    return {TitleStrip::stripFont(), CaptionLabel::captionFont(), PracticeSession::initialFont()};
}

// The dispatcher is a child object, deleted only after this class's own members are gone. Its
// filter comes off first, so that no event during the teardown runs handlers that use them.
MainWindow::~MainWindow()
{
    qApp->removeEventFilter(m_keyDispatcher);
}

// --- building --------------------------------------------------------------------------------

void MainWindow::buildChrome()
{
    m_titlePicture = new PictureButton(u":/icons/title.svg"_s, QSize(175, 21), this);
    m_titlePicture->setObjectName(Names::titlePicture);
    // Passive like the grip below, so that a press on the title reaches the window. The picture
    // lies above the practice panel, from y 16 to 37 against the panel's 43, and there a press
    // starts a move.
    m_titlePicture->setPassive(true);
    m_titlePicture->setCursor(Qt::ArrowCursor);

    m_panel = new PracticePanel(this);

    // One picture of the side toolbar or the lower edge. button points to the member that receives
    // the new picture, so that a single loop can create them all and fill the members.
    struct ToolDesign
    {
        PictureButton **button;
        QLatin1StringView objectName;
        const char16_t *svg;
        int size;
        QString hint;
    };
    const ToolDesign tools[] = {
        {&m_closeButton, Names::closePicture, u":/icons/close.svg", 28,
         tr("Close the application")},
        {&m_fontLarger, Names::fontLargerPicture, u":/icons/font_larger.svg", 32,
         tr("Increase font    [ + ]")},
        {&m_fontSmaller, Names::fontSmallerPicture, u":/icons/font_smaller.svg", 32,
         tr("Decrease font  [ - ]")},
        {&m_quickRevealButton, Names::quickRevealPicture, u":/icons/quick_reveal.svg", 32,
         tr("Quickly reveal the text while the mouse is down   [Space]")},
        {&m_collectionButton, Names::collectionPicture, u":/icons/collection.svg", 32,
         tr("Show available texts in collection")},
        {&m_addTextButton, Names::addTextPicture, u":/icons/add_text.svg", 32,
         tr("Add new text to the collection from the clipboard")},
        {&m_editTextButton, Names::editTextPicture, u":/icons/edit_text.svg", 32,
         tr("Edit the current text")},
        {&m_helpButton, Names::helpPicture, u":/icons/info.svg", 32,
         tr("Info and keyboard shortcuts")},
        {&m_optionsButton, Names::optionsPicture, u":/icons/options.svg", 32,
         tr("Display options")},
        {&m_bottomBarToggle, Names::bottomBarPicture, u":/icons/toggle_bar.svg", 32,
         tr("Show/Hide the toolbar  [Enter]")},
        {&m_resizeGrip, Names::resizeGripPicture, u":/icons/resize_grip.svg", 16,
         tr("Drag to resize the window")},
    };
    for (const ToolDesign &tool : tools) {
        auto *button =
            new PictureButton(QString::fromUtf16(tool.svg), QSize(tool.size, tool.size), this);
        button->setObjectName(tool.objectName);
        Hint::set(button, tool.hint);
        *tool.button = button;
    }
    // The grip only shows where to press: the press itself reaches the window beneath.
    m_resizeGrip->setPassive(true);

    // The pictures issue their commands; the font sizes obey the rule of their keys.
    const auto issue = [this](PictureButton *button, auto signal, Command command) {
        // The command is captured by value, as the lambda runs long after this function has
        // returned.
        connect(button, signal, this, [this, command] { execute(command); });
    };
    issue(m_closeButton, &PictureButton::clicked, Command::Close);
    connect(m_fontLarger, &PictureButton::mouseDown, this,
            [this] { executeIfAvailable(Command::EnlargeFont); });
    connect(m_fontSmaller, &PictureButton::mouseDown, this,
            [this] { executeIfAvailable(Command::ReduceFont); });
    // Press and release form a pair: the reveal starts with the one and ends with the other, so
    // both signals must stay connected.
    issue(m_quickRevealButton, &PictureButton::mouseDown, Command::StartQuickReveal);
    issue(m_quickRevealButton, &PictureButton::mouseUp, Command::EndQuickReveal);
    issue(m_collectionButton, &PictureButton::clicked, Command::OpenCollection);
    issue(m_addTextButton, &PictureButton::clicked, Command::AddText);
    issue(m_editTextButton, &PictureButton::clicked, Command::EditText);
    issue(m_helpButton, &PictureButton::clicked, Command::ShowHelp);
    issue(m_optionsButton, &PictureButton::clicked, Command::OpenOptions);
    issue(m_bottomBarToggle, &PictureButton::mouseDown, Command::ToggleBottomBar);
    issue(m_panel->titleStrip()->exportButton(), &PictureButton::clicked, Command::ExportView);

    BottomBar *bar = m_panel->bottomBar();
    // A label sends its mode index, 1 to 8, which becomes a mode and then that mode's select
    // command. The bar and the keys thus change the mode by the same path through execute().
    connect(bar, &BottomBar::modePressed, this, [this](int index) {
        execute(CommandTable::selectCommandFor(Modes::fromIndex(index)));
    });
    connect(bar, &BottomBar::spreadPressed, this, [this] { execute(Command::ToggleSpread); });
    connect(bar, &BottomBar::weakWordsPressed, this, [this] { execute(Command::WeakWordsFirst); });
}

void MainWindow::connectKeys()
{
    m_keyDispatcher = new KeyDispatcher(this, practiceView());
    connect(m_keyDispatcher, &KeyDispatcher::keyPressed, this,
            [this](int key, Qt::KeyboardModifiers modifiers) {
                // A key is offered in turn to reciting aloud, to speech and to the command table,
                // and the first to take it ends the search. Reciting aloud is asked even while a
                // panel is open.
                if (m_aloud->takeKey(key))
                    return;
                // A line run or a reading takes its keys while no panel is open.
                if (!openPanels() && m_speech->takeKey(key))
                    return;
                // The table gets the active mode along with the open panels, so the same key can
                // stand for different commands. Both are read at each press and not kept.
                const Mode active = m_practice->engine().state().activeMode();
                execute(CommandTable::forKeyPress(key, modifiers, active, openPanels()));
            });
    connect(m_keyDispatcher, &KeyDispatcher::keyReleased, this,
            [this](int key) { execute(CommandTable::forKeyRelease(key, openPanels())); });
    connect(m_keyDispatcher, &KeyDispatcher::pointerMovedElsewhere, this,
            [this] { m_presenter->hideRevealBubble(); });
    qApp->installEventFilter(m_keyDispatcher);
}

// Starts the session, which may ask whether to open a collection that is in use elsewhere. ask()
// returns the number of the pressed button, so only "Read only", the first, gives true. A saved
// place is not applied here: applySettings() does that at the first show.
void MainWindow::startUp()
{
    m_session.start([this](const QString &folder) {
        return ask(tr("The collection in %1 is open in another copy of the program. Open it here "
                      "read-only (nothing is saved), or quit?")
                       .arg(QDir::toNativeSeparators(folder)),
                   tr("Read only"), tr("Quit")) == 1;
    });
    if (!m_session.hasSettingsToApply()) {
        // Without settings the window is centred: the screen's centre less the window's own centre
        // gives the top left corner.
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    m_presenter->refreshLineNumbers();
}

// Runs once, from the first show event. It chooses the first text, applies the settings and brings
// the option labels in line, all while rendering is held, so that the intermediate states are not
// rendered one by one. A text too long for this moment is only noted in m_itemAfterFirstPaint, and
// its decoding is prepared.
void MainWindow::prepareFirstShow()
{
    PracticeState &state = m_practice->engine().state();
    state.setRenderSuspended(true);
    // Whatever goes wrong below, the hold must not outlive the start.
    const auto release = qScopeGuard([&state] { state.setRenderSuspended(false); });
    guarded("start-up", [&] {
        m_panel->bottomBar()->setGradient(ChromePalette::grey, ChromePalette::face);
        m_panel->bottomBar()->trackBar()->setBarColor(ChromePalette::silver);
        CollectionStore &collection = m_session.collection();
        // A session that is already ready has its text, and an empty collection has none to offer;
        // in both cases nothing is loaded here.
        if (!m_practice->isReady() && collection.count() > 0) {
            // The item that will be shown in the end, saved or first, decides whether loading must
            // wait. A short one is loaded below: item 0 at once, after which applySettings() loads
            // the saved item.
            const qsizetype first = m_session.hasSettingsToApply()
                                        ? m_session.loadedSettings().itemWithin(collection.count())
                                        : 0;
            // A long text's layout would keep the window off the screen.
            if (collection.isTextAtLeast(first, PracticeSession::visibleFirstSize))
                m_itemAfterFirstPaint = first;
            else
                loadItem(0);
        }
        m_practice->markReady();
        if (m_session.hasSettingsToApply())
            applySettings(m_session.loadedSettings());
        // After the settings, since they change the very options that the labels show.
        syncOptionLabels();
        // Decoded meanwhile; rendered whole in the restored mode, it is also laid out whole
        // with the restored font and width; shown as laid out, its start is laid out first
        // when it comes.
        if (m_itemAfterFirstPaint >= 0)
            m_practice->prepareText(collection.textDecoder(m_itemAfterFirstPaint),
                                    m_amountAfterFirstPaint.has_value(), m_amountAfterFirstPaint);
    });
}

// Restores a saved state in steps that build on each other: the bar and the window's place first,
// then the session's options, the text, full screen, and rendering last. When the text waits for
// the first paint, the last step waits with it, and only the amount is kept.
void MainWindow::applySettings(const Settings &s)
{
    m_session.markSettingsApplied(); // applied once per run

    m_panel->setBottomBarShown(s.toolbar);
    setHintsEnabled(s.hints);

    if (s.geometry) {
        QList<QRect> screens;
        for (const QScreen *screen : QGuiApplication::screens())
            screens.append(screen->availableGeometry());
        // The saved place is checked against the screens present now. If no placement comes back,
        // the window stays where it is.
        if (const auto placed = Settings::placedOnScreen(*s.geometry, screens))
            setGeometry(*placed);
    }

    m_practice->restoreFrom(s);

    // showTextAfterFirstPaint() takes this amount and resumes rendering with it, once the text is
    // there.
    if (m_itemAfterFirstPaint >= 0)
        m_amountAfterFirstPaint = s.trackPosition;
    else if (const qsizetype count = m_session.collection().count(); count > 0)
        loadItem(s.itemWithin(count));
    // After the geometry above, because toggleFullScreen() keeps the current geometry as the one
    // to return to. Going full screen earlier would make it remember the unrestored place.
    if (s.maximized && !m_fullScreen)
        toggleFullScreen();

    if (m_itemAfterFirstPaint < 0)
        m_practice->resumeRendering(s.trackPosition);
}

// The second half of a start with a long text, run from a timer that paintEvent() sets. Several
// paints may each have set one before the first runs; the exchange leaves -1 behind, so the later
// calls return at once.
void MainWindow::showTextAfterFirstPaint()
{
    const qsizetype item = std::exchange(m_itemAfterFirstPaint, -1);
    if (item < 0)
        return;
    // As at the start: the text is laid out while rendering is held, and rendered once.
    PracticeState &state = m_practice->engine().state();
    state.setRenderSuspended(true);
    const auto release = qScopeGuard([&state] { state.setRenderSuspended(false); });
    guarded("start-up", [&] {
        std::optional<QString> text;
        try {
            // Both an exception and an empty result lead to the ordinary loadItem(), which reads
            // the text from the collection.
            text = m_practice->preparedText();
        } catch (...) {
            // Its thread could not decode it: it is decoded here, as without a preparation.
        }
        if (text)
            loadItem(item, *text);
        else
            loadItem(item);
        // The amount is there only when settings were applied. Without them nothing is resumed
        // here, and the hold simply ends with the guard above.
        if (const std::optional<int> amount = std::exchange(m_amountAfterFirstPaint, {}))
            m_practice->resumeRendering(*amount);
    });
}

// Starts from the loaded settings and overwrites what this window and the session know, so that
// other fields are written back as they were read.
Settings MainWindow::currentSettings() const
{
    Settings s = m_session.loadedSettings();
    const bool normal =
        !m_fullScreen &&
        !(windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized));
    // Only a normal window records its place. In full screen, maximized or minimized, the loaded
    // geometry stands, as the current one would be of no use as a normal size.
    if (normal)
        s.geometry = geometry();
    m_practice->recordIn(s);
    // A current item below 0, meaning none, is saved as 0.
    s.item = int(qMax<qsizetype>(0, m_currentItem));
    s.maximized = m_fullScreen;
    s.toolbar = isBottomBarShown();
    s.hints = m_hintsEnabled;
    return s;
}

// Called on closing. A failure is reported but does not stop the caller.
void MainWindow::saveSettings()
{
    const FileResult saved = m_session.saveSettings(currentSettings());
    if (!saved.ok())
        report(saved.message());
}

// The one way messages reach the user. An installed handler replaces the dialog altogether, and an
// empty message shows nothing.
void MainWindow::report(const QString &message)
{
    if (message.isEmpty())
        return;
    if (m_messageHandler) {
        m_messageHandler(message);
        return;
    }
    MessageDialog dialog(this);
    dialog.showMessage(message, tr("Ok"));
}

// Returns the number of the pressed button, 1 for the first caption. The callers compare with 1,
// so any other result counts as the second choice; the first caption should therefore be the one
// that needs a deliberate press.
int MainWindow::ask(const QString &question, const QString &firstCaption,
                    const QString &secondCaption)
{
    MessageDialog dialog(this);
    return dialog.showMessage(question, firstCaption, secondCaption);
}

void MainWindow::setMessageHandler(std::function<void(const QString &)> handler)
{
    m_messageHandler = std::move(handler);
}

// --- overlays --------------------------------------------------------------------------------

void MainWindow::setOverlay(Overlay kind, QWidget *panel)
{
    // The slot is a QPointer and turns null by itself when the panel is deleted, so the code that
    // reads it checks for null. Passing a null panel empties the slot.
    QPointer<QWidget> &slot = m_overlays.at(std::size_t(kind));
    slot = panel;
    if (!panel)
        return;
    panel->hide();
    // The parent comes before the geometry: the practice panel's rectangle is in this window's
    // coordinates and fits only a child of the window.
    panel->setParent(this);
    panel->setGeometry(m_panel->geometry());
}

QWidget *MainWindow::overlay(Overlay kind) const
{
    return m_overlays.at(std::size_t(kind));
}

bool MainWindow::isOverlayVisible(Overlay kind) const
{
    const QWidget *panel = overlay(kind);
    return panel && panel->isVisible();
}

// Makes the panel if needed, fits it to the practice panel and puts it on top of its siblings. A
// kind whose slot is empty is passed over.
void MainWindow::showOverlay(Overlay kind)
{
    // The help and the editor are made when they are first shown.
    if (kind == Overlay::Help && !overlay(kind))
        helpPanel();
    if (kind == Overlay::Editor && !overlay(kind))
        m_collectionPanels->editor();
    // Read again, as making a panel fills its slot: helpPanel() does so directly, the editor
    // through the editorMade signal connected in attachCollectionPanels().
    QWidget *panel = overlay(kind);
    if (!panel)
        return;
    panel->setGeometry(m_panel->geometry());
    panel->raise();
    panel->show();
}

void MainWindow::hideOverlay(Overlay kind)
{
    if (QWidget *panel = overlay(kind))
        panel->hide();
}

// Collects what is open into flags for the command table, from the live visibility of each panel.
// The null checks let it run before the options, recite and progress parts are attached.
CommandTable::OpenPanels MainWindow::openPanels() const
{
    using CommandTable::Panel;
    CommandTable::OpenPanels open;
    open.setFlag(Panel::Help, isOverlayVisible(Overlay::Help));
    open.setFlag(Panel::Options, m_optionsPanel && m_optionsPanel->isVisible());
    open.setFlag(Panel::Collection, isOverlayVisible(Overlay::Collection));
    open.setFlag(Panel::Editor, isOverlayVisible(Overlay::Editor));
    open.setFlag(Panel::Recite, m_recite && m_recite->isOpen());
    open.setFlag(Panel::FullPanel, m_progress && m_progress->isPanelOpen());
    return open;
}

// The options panel is not one of the overlays: it becomes a child of the practice panel, not of
// the window, so its coordinates count from there. The presenter is told of it too, as a cover for
// the reveal bubble.
void MainWindow::setOptionsPanel(QWidget *panel)
{
    m_optionsPanel = panel;
    m_presenter->setRevealBubbleCover(panel);
    if (panel) {
        panel->hide();
        panel->setParent(m_panel);
    }
}

PracticeView *MainWindow::practiceView() const
{
    return m_panel->view();
}

QRect MainWindow::practicePanelGeometry() const
{
    return m_panel->geometry();
}

// Gives the view's lower edge in window coordinates by adding up the nested offsets: with the
// panel at 43, a view at 20 within it and 400 high ends at 463. The hint bubble stands on this
// line while the bottom bar is shown.
int MainWindow::practiceViewBottom() const
{
    const PracticeView *view = practiceView();
    return m_panel->y() + view->y() + view->height();
}

int MainWindow::lineHeight() const
{
    return practiceView()->lineHeight();
}

bool MainWindow::isBottomBarShown() const
{
    return m_panel->isBottomBarShown();
}

// --- chrome ----------------------------------------------------------------------------------

void MainWindow::setWindowShape(int diameter)
{
    // The headless platform has no window shapes.
    if (QGuiApplication::platformName() == u"offscreen"_s)
        return;
    // Each layout pass asks for the shape; the polygon's region is only made anew when it
    // changes.
    if (m_shapeSize == size() && m_shapeDiameter == diameter)
        return;
    // Noted before the branch, so that a shape of 0 is remembered as well and repeated passes in
    // full screen do not clear the mask again.
    m_shapeSize = size();
    m_shapeDiameter = diameter;
    if (diameter <= 0) {
        clearMask();
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), diameter / 2.0, diameter / 2.0);
    // A mask knows only inside and outside, so the curve is turned into a polygon of whole pixels.
    // Two radii, half the diameter each way, make the corners round.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void MainWindow::placeChrome()
{
    const int w = width();
    const int h = height();
    // A window smaller than the gaps gives a panel of size 0, never a negative one.
    m_panel->setGeometry(panelLeft, panelTop, qMax(0, w - panelLeft - panelRightGap),
                         qMax(0, h - panelTop - panelBottomGap));
    // After the new geometry, so that the panel arranges its parts for the size it now has.
    m_panel->arrange();
    // The side toolbar keeps its distance to the right edge.
    const int right = w - designWidth;
    // These numbers are places at the design size. A window 100 wider than designed has right =
    // 100 and its close picture at 859, while the y values do not change with the height.
    m_closeButton->move(right + 759, 40);
    m_fontLarger->move(right + 759, 99);
    m_fontSmaller->move(right + 759, 159);
    m_quickRevealButton->move(right + 759, 218);
    m_collectionButton->move(right + 757, 278);
    m_addTextButton->move(right + 757, 338);
    m_editTextButton->move(right + 759, 397);
    m_helpButton->move(right + 759, 457);
    m_optionsButton->move(right + 757, 517);
    // The grip follows both edges: 50 higher than designed, it moves from y 566 to 616. The two
    // pictures below it in this list are centred across the window instead.
    m_resizeGrip->move(right + 765, h - designHeight + 566);
    m_titlePicture->move(w / 2 - m_titlePicture->width() / 2, 16);
    m_bottomBarToggle->move(w / 2 - m_bottomBarToggle->width() / 2, h - designHeight + 560);
}

// Fits everything to the current size: first the chrome, since the overlays copy the practice
// panel's new geometry, then the shape. It is safe to repeat, but it also closes an open options
// panel, and loadText() and full screen run it as well as a resize. layoutPassed goes out last,
// when the sizes are final.
void MainWindow::layoutPass()
{
    placeChrome();
    for (const QPointer<QWidget> &panel : m_overlays) {
        if (panel)
            panel->setGeometry(m_panel->geometry());
    }
    setWindowShape(m_fullScreen ? 0 : cornerDiameter);
    if (m_optionsPanel)
        m_optionsPanel->hide();
    update();
    emit layoutPassed();
}

// Paints the ground and the frames round the practice panel. While a long text is waiting, it also
// sets a timer of 0 ms, which fires only when control is back in the event loop and so does not
// delay this paint.
void MainWindow::paintEvent(QPaintEvent *event)
{
    // Right after this paint reaches the screen.
    if (m_itemAfterFirstPaint >= 0)
        QTimer::singleShot(0, this, &MainWindow::showTextAfterFirstPaint);
    QPainter painter(this);
    const QRect p = m_panel->geometry();
    // The region is the frame of ground round the practice panel, which covers the rest.
    BandedPaint::paint(painter, event->region(), [&] {
        m_ground.draw(painter, size(), devicePixelRatioF(),
                      m_fullScreen ? 0 : cornerDiameter / 2.0);

        // The two frames round the practice panel: black outside, dark grey at right and bottom.
        painter.setRenderHint(QPainter::Antialiasing, false);
        // The dark grey frame is drawn first and two pixels wide, so that the black one covers its
        // inner part and leaves it visible only at the right and the bottom.
        painter.setPen(QPen(QColor(73, 73, 73), 2));
        painter.drawRect(p.adjusted(0, 0, 1, 1));
        painter.setPen(QPen(Qt::black, 1));
        // drawRect() with a one-pixel pen reaches one pixel beyond the rectangle's width. A panel
        // at x 46 and 706 wide fills 46 to 751, and this frame's sides fall on 45 and 752, just
        // outside it.
        painter.drawRect(p.adjusted(-1, -1, 0, 0));
    });
}

void MainWindow::resizeEvent(QResizeEvent *)
{
    guarded("resize", [&] {
        layoutPass();
        // Until the session is ready only the layout follows the size. Qt delivers the size set in
        // the constructor when the window is shown, before the show event that gets the first text
        // ready.
        if (m_practice->isReady())
            m_practice->refresh(PracticeEvent::WindowResized);
    });
}

// The first show does the rest of the start; later ones only pass the event on.
void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    // Set before the work, because applySettings() may switch to full screen and so show the
    // window from within this call. A show event sent then must not start everything again.
    m_shownOnce = true;
    prepareFirstShow();
    // The back buffer's pages are made before the first paint touches them, at the size the
    // settings gave the window; its native window exists by now.
    m_backBuffer.prepare(this);
    // After the window is on screen, so that the message has something to centre on, and
    // after the practice history has opened beside the first paint.
    m_session.progress().whenOpen(this, [this] {
        for (const QString &message : m_session.takeStartMessages())
            report(message);
    });
}

// Closing asks before it loses anything: first for text still in the editor, then for collection
// changes that could not be saved. Either question can keep the window open. Settings and history
// are written only when the close is certain.
void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_collectionPanels && m_collectionPanels->hasUnacceptedText() &&
        ask(tr("The text in the editor has not been accepted. Keep editing it, or discard it "
               "and close?"),
            tr("Keep editing"), tr("Discard")) == 1) {
        event->ignore();
        return;
    }
    // A change whose save failed is only in memory: one more try, then the user may put the
    // cause right and try again, or close knowing that it is lost.
    bool keepOpen = false;
    guarded("saving the collection", [&] {
        CollectionStore &collection = m_session.collection();
        // Each round tries to save, and leaves the loop on success. "Try again" is the first
        // button, so an answer of 1 goes round once more, while "Close" breaks out with keepOpen
        // still false.
        while (collection.hasUnsavedChanges()) {
            const FileResult saved = collection.saveUnsaved();
            if (saved.ok())
                break;
            // Repeating the save cannot help a read-only collection, so the user is asked once and
            // the loop ends with either answer.
            if (collection.isReadOnly()) {
                keepOpen = ask(saved.message() % u' ' %
                                   tr("The texts you added or changed in this run are lost "
                                      "when the program closes."),
                               tr("Keep open"), tr("Close")) == 1;
                break;
            }
            if (ask(saved.message() % u' ' %
                        tr("Try again, or close and lose your latest changes."),
                    tr("Try again"), tr("Close")) != 1)
                break;
        }
    });
    // Checked outside the guarded block, because a return inside the lambda would leave only the
    // lambda.
    if (keepOpen) {
        event->ignore();
        return;
    }
    guarded("saving the settings", [&] { saveSettings(); });
    guarded("recording the session", [&] {
        if (m_progress)
            m_progress->endRun();
    });
    event->accept();
}

// Starts a move or a resize, depending on where the window's own ground is pressed. The window
// system is asked to do it first; only if it declines does m_drag make mouseMoveEvent() do the
// work.
void MainWindow::mousePressEvent(QMouseEvent *event)
{
    emit hideHintRequested();
    const QPoint p = event->position().toPoint();
    // Below the panel's top and in the right half a press resizes; elsewhere it moves. With the
    // panel at y 43 and a window 1000 wide, (501, 44) resizes, but (500, 44) and (900, 43) move.
    const bool resizeArea = p.y() > m_panel->y() && p.x() > width() / 2;
    QWindow *native = windowHandle();
    // Global coordinates, because the window travels with the pointer during a move and a local
    // position would shift along with it.
    m_dragStart = event->globalPosition().toPoint();
    m_dragStartGeometry = geometry();
    if (m_fullScreen) {
        m_drag = Drag::None;
    } else if (resizeArea) {
        m_drag = native && native->startSystemResize(Qt::BottomEdge | Qt::RightEdge) ? Drag::None
                                                                                     : Drag::Resize;
    } else {
        m_drag = native && native->startSystemMove() ? Drag::None : Drag::Move;
    }
    event->accept();
}

// Each move is measured from the press and applied to the geometry of that moment, so rounding or
// skipped events do not add up.
void MainWindow::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint delta = event->globalPosition().toPoint() - m_dragStart;
    if (m_drag == Drag::Move && (event->buttons() != Qt::NoButton)) {
        move(m_dragStartGeometry.topLeft() + delta);
    } else if (m_drag == Drag::Resize && (event->buttons() != Qt::NoButton)) {
        // The minimum applies while dragging: from 800 wide, 300 to the left would be 500, and the
        // window stops at its minimum width of 600. The top left corner stays in place.
        resize(qMax(minimumWidth(), m_dragStartGeometry.width() + delta.x()),
               qMax(minimumHeight(), m_dragStartGeometry.height() + delta.y()));
    }
    m_presenter->hideRevealBubble();
    event->accept();
}

void MainWindow::mouseReleaseEvent(QMouseEvent *event)
{
    m_drag = Drag::None;
    event->accept();
}

void MainWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends the second press of a double-click here and not to mousePressEvent(). Clearing the
    // drag keeps a move with the button still down from shifting the window that has just changed
    // its size.
    m_drag = Drag::None;
    toggleFullScreen();
    event->accept();
}

// Switches between the normal window and the whole screen. m_fullScreen changes before the window
// does, since the resize events that follow run layoutPass(), which reads it to choose the shape.
void MainWindow::toggleFullScreen()
{
    guarded("full screen", [&] {
        if (m_fullScreen) {
            m_fullScreen = false;
            setWindowShape(cornerDiameter);
            showNormal();
            // Not every platform gives back the old place, so it is set here when the two differ.
            // An invalid rectangle means that none was kept.
            if (m_normalGeometry.isValid() && geometry() != m_normalGeometry)
                setGeometry(m_normalGeometry);
        } else {
            m_fullScreen = true;
            // Taken before showFullScreen(), after which geometry() may already be the screen's.
            m_normalGeometry = geometry();
            setWindowShape(0);
            showFullScreen();
            // Without a window manager nobody resizes the window, so cover the screen here.
            if (const QScreen *current = screen(); current && geometry() != current->geometry())
                setGeometry(current->geometry());
        }
        // Run here too, because no resize event comes when the size stays the same, and the
        // corners must change even then.
        layoutPass();
        m_practice->refresh(PracticeEvent::WindowResized);
    });
}

// With updates off, the bar, the view and the scroll bar change together and are painted once. The
// hint is hidden because its lower edge depends on whether the bar is shown.
void MainWindow::toggleBottomBar()
{
    setUpdatesEnabled(false);
    m_panel->setBottomBarShown(!m_panel->isBottomBarShown());
    m_presenter->syncScrollBar();
    emit hideHintRequested();
    setUpdatesEnabled(true);
}

// Called after each rendering, which may happen while the user is typing in a panel, so the view
// takes the focus only when no overlay and no recitation is open.
void MainWindow::focusPracticeView()
{
    // A panel laid over the practice panel keeps the focus it has.
    for (const QPointer<QWidget> &panel : m_overlays) {
        if (panel && panel->isVisible())
            return;
    }
    if (m_recite && m_recite->isOpen())
        return;
    practiceView()->setFocus(Qt::OtherFocusReason);
}

// --- commands --------------------------------------------------------------------------------

void MainWindow::loadText(const QString &title, const QString &text)
{
    // The layout pass comes after the text, and closes the options panel if it is open.
    guarded("loading a text", [&] {
        m_practice->showText(title, text);
        layoutPass();
    });
}

void MainWindow::loadItem(qsizetype position)
{
    loadItem(position, m_session.collection().text(position));
}

// Makes a collection text the current one: in the store, in the browser's list and in the practice
// session. The text is passed in, so one decoded ahead need not be read again. A position outside
// the collection changes nothing.
void MainWindow::loadItem(qsizetype position, const QString &text)
{
    CollectionStore &collection = m_session.collection();
    if (position < 0 || position >= collection.count())
        return;
    collection.select(position);
    if (m_collectionPanels)
        m_collectionPanels->selectItem(int(position));
    // After selectItem(), whose change of row can write m_currentItem through
    // followBrowserCurrentItem(); set here, the requested position has the last word.
    m_currentItem = position;
    loadText(collection.title(position), text);
}

// An open hint is hidden whenever hints are set off, but the change is announced only when the
// value differs.
void MainWindow::setHintsEnabled(bool on)
{
    const bool changed = on != m_hintsEnabled;
    m_hintsEnabled = on;
    if (!on)
        emit hideHintRequested();
    if (changed)
        emit hintsEnabledChanged(on);
}

// For pictures whose command must obey the same panels as its key. execute() itself does not ask,
// so a caller that needs the check must come through here.
void MainWindow::executeIfAvailable(Command command)
{
    if (CommandTable::isAvailable(command, openPanels()))
        execute(command);
}

// The one place where a command becomes an action; pictures, bar labels and keys all end up here.
// It does not check the open panels. Collection, speech, recite and progress commands use their
// members unchecked, so they can run only after the constructor has attached those parts.
void MainWindow::execute(Command command)
{
    guarded("command", [&] {
        switch (command) {
        case Command::None:
            break;
        case Command::Close:
            // This only asks: closeEvent() may still keep the window open.
            close();
            break;
        case Command::HideHelp:
            hideOverlay(Overlay::Help);
            break;
        case Command::ToggleFullScreen:
            toggleFullScreen();
            break;
        case Command::ToggleBottomBar:
            toggleBottomBar();
            break;
        case Command::OpenCollection:
            m_collectionPanels->openBrowser();
            break;
        case Command::AddText:
            m_collectionPanels->addFromClipboard();
            break;
        case Command::EditText:
            m_collectionPanels->editCurrent();
            break;
        case Command::ShowHelp:
            showHelp();
            break;
        case Command::OpenOptions:
            openOptions();
            break;
        case Command::ExportView:
            exportView();
            break;
        case Command::SelectShowAll:
        case Command::SelectFirstLetter:
        case Command::SelectFirstLetterBlanks:
        case Command::SelectBlanks:
        case Command::SelectCoverText:
        case Command::SelectBeginnings:
        case Command::SelectScrambleWords:
        case Command::SelectScrambleInside:
            // The eight commands differ only in the mode that the table gives for them. Show all
            // is the fallback, should the table name none.
            m_practice->selectMode(CommandTable::modeSelectedBy(command).value_or(Mode::ShowAll));
            break;
        case Command::PreviousMode:
            m_practice->stepModeCycle(-1);
            break;
        case Command::NextMode:
            m_practice->stepModeCycle(+1);
            break;
        case Command::ToggleSpread:
            m_practice->toggleSpread();
            break;
        case Command::IncreaseAmount:
            m_practice->stepAmount(+1);
            break;
        case Command::DecreaseAmount:
            m_practice->stepAmount(-1);
            break;
        case Command::StartQuickReveal:
            m_practice->startQuickReveal();
            break;
        case Command::EndQuickReveal:
            m_practice->endQuickReveal();
            break;
        case Command::ToggleLineNumbers:
            // The option commands press the label in the options panel and do not set the session
            // directly. The panel then stays the one source of these switches, and what it reports
            // is carried out by applyOption().
            pressOptionLabel(OptionsPanel::Option::LineNumbers);
            break;
        case Command::ToggleRevealWholeLine:
            pressOptionLabel(OptionsPanel::Option::RevealWholeLine);
            break;
        case Command::ToggleRevealOnClick:
            pressOptionLabel(OptionsPanel::Option::RevealOnClick);
            break;
        case Command::EnlargeFont:
            m_practice->enlargeFont();
            break;
        case Command::ReduceFont:
            m_practice->reduceFont();
            break;
        case Command::ResetFont:
            m_practice->resetFont();
            break;
        case Command::OpenFiles:
            m_fileOpener->askAndOpen();
            break;
        case Command::PrintWorksheet:
            previewWorksheet();
            break;
        case Command::Listen:
            m_speech->toggleListen();
            break;
        case Command::Rehearse:
            m_speech->startRehearsal();
            break;
        case Command::Recite:
            // Help and options are put away first, since they would lie over the same practice
            // panel. The due texts and the progress panel below do likewise.
            hideOverlay(Overlay::Help);
            if (m_optionsPanel)
                m_optionsPanel->hide();
            m_recite->open();
            break;
        case Command::ReciteAloud:
            m_aloud->toggle();
            break;
        case Command::DueTexts:
            hideOverlay(Overlay::Help);
            if (m_optionsPanel)
                m_optionsPanel->hide();
            m_progress->openDueTexts();
            break;
        case Command::WeakWordsFirst:
            m_progress->toggleWeakWordsFirst();
            break;
        case Command::ProgressPanel:
            hideOverlay(Overlay::Help);
            if (m_optionsPanel)
                m_optionsPanel->hide();
            m_progress->toggleProgressPanel();
            break;
        }
    });
}

// --- the panels laid over the practice panel ------------------------------------------------

// The collection browser and the editor. The list mirrors the collection from the start, and
// its focused item is the current item that the settings keep.
void MainWindow::attachCollectionPanels()
{
    m_collectionPanels = new CollectionPanels(m_session.collection(), this, m_panel, this);
    setOverlay(Overlay::Collection, m_collectionPanels->browser());
    // The editor does not exist yet. Its overlay slot is filled when the signal comes, which is
    // what showOverlay() relies on.
    connect(m_collectionPanels, &CollectionPanels::editorMade, this,
            [this](TextEditor *editor) { setOverlay(Overlay::Editor, editor); });
    m_collectionPanels->refill();
    // Connected after the first refill, so that nothing sent while the list is being filled can
    // load a text.
    connect(m_collectionPanels, &CollectionPanels::textLoaded, this, &MainWindow::loadText);
    connect(m_collectionPanels, &CollectionPanels::panelOpening, this, [this] {
        hideOverlay(Overlay::Help);
        if (m_optionsPanel)
            m_optionsPanel->hide();
    });
}

// Files in and out: the open dialog and drops add texts to the collection, the browser saves
// texts as files, and the worksheet preview prints the text on screen.
void MainWindow::attachFiles()
{
    m_fileOpener = new TextFileOpener(m_session.collection(), this, this);
    m_fileOpener->setReporter([this](const QString &message) { report(message); });
    connect(m_fileOpener, &TextFileOpener::opened, this, [this] {
        // The list is refilled before the load, because loadItem() selects a row in it, and the
        // row must belong to the collection as it now stands.
        m_collectionPanels->refill();
        loadItem(0);
    });

    auto *drops = new DropReceiver(this);
    connect(drops, &DropReceiver::filesDropped, this, [this](const QStringList &paths) {
        // A drop can arrive at any time, also over an open panel, so it is allowed only when the
        // matching command is. Otherwise it is dropped without a message.
        if (CommandTable::isAvailable(Command::OpenFiles, openPanels()))
            m_fileOpener->open(paths);
    });
    connect(drops, &DropReceiver::textDropped, this, [this](const QString &text) {
        if (CommandTable::isAvailable(Command::AddText, openPanels()))
            m_collectionPanels->addText(text);
    });

    m_fileSaver = new TextFileSaver(m_session.collection(), this, this);
    m_fileSaver->setReporter([this](const QString &message) { report(message); });
    connect(m_collectionPanels, &CollectionPanels::saveAsFilesRequested, m_fileSaver,
            &TextFileSaver::save);
}

void MainWindow::previewWorksheet()
{
    guarded("worksheet", [&] {
        const PracticeState &state = m_practice->engine().state();
        // The sheet takes the mode, amount and other choices of the exercise on screen. They are
        // copied before the preview opens, and a fresh random number goes with them each time.
        WorksheetOptions options;
        options.mode = state.activeMode();
        options.amount = state.amount();
        options.spreadEvenly = state.spreadEvenly();
        options.lineNumbers = m_practice->lineNumbers();
        WorksheetPreview preview({m_practice->currentTitle(), m_practice->currentText(),
                                  m_practice->font().family(), options},
                                 QRandomGenerator::global()->generate(), this);
        preview.exec();
    });
}

void MainWindow::attachSpeech()
{
    // The callbacks are given by position, so their order must match the struct's: the text, the
    // practice state, the display lines and a request to refresh. Each reads the session when
    // called, and so follows a change of text.
    SpeechController::Practice practice{
        [this] { return m_practice->currentText(); },
        [this]() -> const PracticeState & { return m_practice->engine().state(); },
        [this] {
            // A long text may be laid out only in part so far; the lines are complete only after
            // this.
            m_practice->finishLayout();
            return m_practice->engine().displayLines();
        },
        [this] { m_practice->refresh(PracticeEvent::DisplayOptionSwitched); },
    };
    m_speech = new SpeechController(practiceView(), std::move(practice),
                                    m_session.dataFolder().preferencesPath(), this);
    m_speech->setReporter([this](const QString &message) { report(message); });
    connect(m_presenter, &PracticePresenter::rendered, m_speech,
            &SpeechController::practiceRendered);
    // The end of a quick reveal puts the exercise back; a line run shows its page again.
    connect(m_practice, &PracticeSession::quickRevealChanged, m_speech, [this](bool active) {
        if (!active)
            m_speech->practiceRendered();
    });
    auto *speechOptions = new SpeechOptionsSection(this);
    // Kept because attachProgress() stacks its own switches under this section.
    m_speechOptions = speechOptions;
    speechOptions->setOptions(m_speech->speechOptions());
    speechOptions->attachTo(displayOptions());
    connect(speechOptions, &SpeechOptionsSection::optionsChanged, m_speech,
            &SpeechController::setSpeechOptions);
    // Each line a run marks feeds the weak words and the review schedule.
    connect(m_speech, &SpeechController::lineMarked, this,
            [this](const QString &text, int line, bool known) {
                m_session.progress().recordLineOutcome(text, line, known);
            });
}

void MainWindow::attachDisplayPanels()
{
    auto *options = new OptionsPanel(m_panel);
    setOptionsPanel(options);
    connect(options, &OptionsPanel::optionApplied, this, &MainWindow::applyOption);
    connect(options, &OptionsPanel::schemeChosen, this, [this](ColorScheme::Id scheme) {
        guarded("colour scheme", [&] { m_practice->applyColorScheme(ColorScheme::of(scheme)); });
    });
    // The new labels take the session's values at once; prepareFirstShow() repeats this after the
    // settings are applied.
    syncOptionLabels();

    m_hintBubble = new HintBubble(this);
    m_hintBubble->setHintsOn(m_hintsEnabled);
    m_hintBubble->setPlacementSource([this] {
        const QRect panel = practicePanelGeometry();
        // Without the bar the strip stands on the panel's lower edge. top() + height() gives the
        // edge itself: 43 + 509 = 552, where QRect::bottom() would be 551, the last row inside.
        const int bottom = isBottomBarShown() ? practiceViewBottom() : panel.top() + panel.height();
        return HintBubble::Placement{panel, bottom, lineHeight()};
    });
    // Checked when a hint comes up and again when it is about to show, so visibility is read live.
    // The options panel is not in the list, so hints still appear while it is open.
    m_hintBubble->setSuppressor([this] {
        return isOverlayVisible(Overlay::Editor) || isOverlayVisible(Overlay::Collection) ||
               isOverlayVisible(Overlay::Help);
    });
    connect(this, &MainWindow::hideHintRequested, m_hintBubble, &HintBubble::hideBubble);
    connect(this, &MainWindow::hintsEnabledChanged, m_hintBubble, &HintBubble::setHintsOn);
    m_hintTracker = new HintTracker(this);
    connect(m_hintTracker, &HintTracker::hintChanged, m_hintBubble, &HintBubble::showHint);

    m_exportDialog = std::make_unique<ExportFileDialog>();
}

void MainWindow::attachRecitePanel()
{
    ReciteHost host;
    host.text = [this] { return m_practice->currentText(); };
    // An empty caption hands the counter back to the session, which supplies its usual text.
    host.showCounter = [this](const QString &caption) {
        m_panel->titleStrip()->setCounter(caption.isEmpty() ? m_practice->counterCaption()
                                                            : caption);
    };
    // The entries to practise are always shown in the Blanks mode, whatever mode is active.
    host.practiseEntries = [this](const auto &choose) {
        m_practice->practiseEntries(Mode::Blanks, choose);
    };
    host.report = [this](const QString &message) { report(message); };
    m_recite = new ReciteController(m_panel, TitleStrip::stripHeight, practiceView(),
                                    std::move(host), this);
}

// Reciting aloud, from the microphone or a recording: its result goes to the recite panel's
// result view, and from there to the history as a typed recitation does.
void MainWindow::attachAloud()
{
    AloudHost host;
    host.text = [this] { return m_practice->currentText(); };
    // As for speech, the layout is finished first, so that the lines cover the whole text.
    host.displayLines = [this] {
        m_practice->finishLayout();
        return m_practice->engine().displayLines();
    };
    host.modelFolder = [this] {
        // The preferences are opened anew at each call, so a changed model folder counts from the
        // next recitation on.
        const Preferences preferences(m_session.dataFolder().preferencesPath());
        return RecognitionModel::configuredFolder(preferences);
    };
    host.report = [this](const QString &message) { report(message); };
    host.showResult = [this](const QString &text, const RecitationResult &result) {
        m_recite->showCheckedResult(text, result);
    };
    m_aloud = new AloudController(practiceView(), std::move(host), this);
    // The panel closes before the recitation starts, and comes back through showResult with the
    // result.
    connect(m_recite, &ReciteController::aloudRequested, this, [this] {
        m_recite->close();
        m_aloud->start();
    });
    connect(m_recite, &ReciteController::recordingRequested, m_aloud,
            &AloudController::reciteFromRecording);
}

// The browser's focused item is the current item the settings keep. The browser's model is
// final once the panels that order it are attached.
void MainWindow::followBrowserCurrentItem()
{
    connect(m_collectionPanels->browser()->list()->selectionModel(),
            &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
                // The saved position is never below 0, even when the list has no current row.
                m_currentItem = qMax(0, m_collectionPanels->browser()->positionOf(current));
            });
}

// The practice history: recorded from the practice session, shown beside the browser's titles
// and in the progress panel; recitations and edits feed it.
void MainWindow::attachProgress()
{
    // The controller needs the session, the browser panels and the data folder, so this comes
    // after they are set up.
    m_progress = new ProgressController(m_session.progress(), m_practice, m_collectionPanels,
                                        m_panel, m_session.dataFolder().preferencesPath(), this);
    m_progress->setAsk([this](const QString &question, const QString &yes, const QString &no) {
        return ask(question, yes, no) == 1;
    });
    connect(m_recite, &ReciteController::checked, m_progress,
            &ProgressController::recordRecitation);
    connect(&m_session.progress(), &ProgressStore::problem, this, &MainWindow::report);
    CaptionLabel *weakWords = m_panel->bottomBar()->weakWordsLabel();
    // The label takes the present value here and follows the signal from then on. The command only
    // asks the progress controller, and the tick changes when the session reports the new value.
    weakWords->setChecked(m_practice->engine().state().weakWordsFirst());
    connect(m_practice, &PracticeSession::weakWordsFirstChanged, weakWords,
            &CaptionLabel::setChecked);

    // Its switches stack under the speech options, so the options panel keeps its size.
    auto *options = new ProgressOptionsSection(this);
    // The same setting has a second switch here. It too goes to the progress controller, and both
    // displays follow weakWordsFirstChanged, so they cannot drift apart.
    options->setWeakWordsFirst(m_practice->engine().state().weakWordsFirst());
    options->setRaiseAmount(m_progress->raisesAmount());
    options->attachTo(m_speechOptions);
    connect(options, &ProgressOptionsSection::weakWordsFirstSwitched, m_progress,
            &ProgressController::setWeakWordsFirst);
    connect(options, &ProgressOptionsSection::raiseAmountSwitched, m_progress,
            &ProgressController::setRaiseAmount);
    connect(m_practice, &PracticeSession::weakWordsFirstChanged, options,
            &ProgressOptionsSection::setWeakWordsFirst);
}

// The help is made the first time it is asked for: nothing of it shows at the start, and its
// text and font would hold up the first paint.
HelpPanel *MainWindow::helpPanel()
{
    // Also called by showOverlay(), so it must make the panel only once. It fills the overlay slot
    // itself, after which layoutPass() keeps the panel's size.
    if (!m_helpPanel) {
        m_helpPanel = new HelpPanel(this);
        setOverlay(Overlay::Help, m_helpPanel);
        connect(this, &MainWindow::layoutPassed, m_helpPanel, &HelpPanel::synchroniseScrollBar);
    }
    return m_helpPanel;
}

void MainWindow::showHelp()
{
    helpPanel()->showOver(m_panel->geometry());
}

// m_optionsPanel is held as a plain widget. The cast gives null when there is none or it is of
// another class, and the callers then do nothing, apart from attachSpeech(), which passes the
// result on.
OptionsPanel *MainWindow::displayOptions() const
{
    return qobject_cast<OptionsPanel *>(m_optionsPanel.data());
}

void MainWindow::openOptions()
{
    if (OptionsPanel *options = displayOptions())
        options->openIn(m_panel);
}

void MainWindow::pressOptionLabel(OptionsPanel::Option option)
{
    if (OptionsPanel *options = displayOptions())
        options->pressAndClick(option);
}

// Carries out what the options panel reports. Hints belong to the window, the other options to the
// practice session.
void MainWindow::applyOption(OptionsPanel::Option option, bool on)
{
    guarded("display option", [&] {
        switch (option) {
        case OptionsPanel::Option::LineNumbers:
            m_practice->setLineNumbers(on);
            break;
        case OptionsPanel::Option::Bold:
            m_practice->setBold(on);
            break;
        case OptionsPanel::Option::Italic:
            m_practice->setItalic(on);
            break;
        case OptionsPanel::Option::RevealOnClick:
            m_practice->setRevealOnClick(on);
            break;
        case OptionsPanel::Option::RevealWholeLine:
            m_practice->setRevealWholeLine(on);
            break;
        case OptionsPanel::Option::ShowHints:
            setHintsEnabled(on);
            break;
        }
    });
}

// Copies the values into the labels, from the session and, for hints, from the window. It must run
// after each change that does not come from the panel itself, such as restored settings.
void MainWindow::syncOptionLabels()
{
    OptionsPanel *options = displayOptions();
    if (!options)
        return;
    options->setChecked(OptionsPanel::Option::LineNumbers, m_practice->lineNumbers());
    options->setChecked(OptionsPanel::Option::Bold, m_practice->isBold());
    options->setChecked(OptionsPanel::Option::Italic, m_practice->isItalic());
    options->setChecked(OptionsPanel::Option::RevealOnClick, m_practice->revealOnClick());
    options->setChecked(OptionsPanel::Option::RevealWholeLine, m_practice->revealWholeLine());
    options->setChecked(OptionsPanel::Option::ShowHints, m_hintsEnabled);
}

void MainWindow::exportView()
{
    // An empty path means that no file was chosen, and nothing is written.
    const QString path = m_exportDialog->askPath(this);
    if (!path.isEmpty())
        exportViewTo(path);
}

// Writes the current view as HTML and tells whether it worked. written starts as false and is set
// only by the save, so leaving the block early counts as a failure.
bool MainWindow::exportViewTo(const QString &path)
{
    bool written = false;
    guarded("export", [&] {
        QString error;
        // The document is made from the session, so a text still being laid out is completed
        // first; otherwise its end could be missing from the file.
        m_practice->finishLayout();
        written = HtmlWriter::save(path, HtmlWriter::document(*m_practice), &error);
        if (!written)
            report(error);
    });
    return written;
}
