/*
 * Builds the main window and keeps the practice view, its bars and the panels laid over it in step
 * with one practice engine. The constructor makes the widgets and reads the folder, settings and
 * collection; stored settings are applied at the first show. Keys, pictures and labels lead to
 * shared command methods, which change the engine's state or a member and then call render(), with
 * rebuildDisplayLines() before it when the text is to be laid out again. render() passes the
 * engine's lines to the view and brings track bar, scroll bar and counter after it. Closing saves
 * settings and unsaved texts.
 */
#include "app/main_window.h"

#include "app/amount_track_bar.h"
#include "app/bottom_bar.h"
#include "app/highlight_label.h"
#include "app/hint.h"
#include "app/hint_bubble.h"
#include "app/hint_tracker.h"
#include "app/key_dispatcher.h"
#include "app/picture_button.h"
#include "app/practice_panel.h"
#include "app/title_strip.h"
#include "collection/collection_browser.h"
#include "collection/collection_panels.h"
#include "collection/text_editor.h"
#include "dialogs/export_file_dialog.h"
#include "dialogs/help_panel.h"
#include "dialogs/message_dialog.h"
#include "export/html_style.h"
#include "export/html_writer.h"
#include "practice/display_layout.h"
#include "practice/font_text_measure.h"
#include "practice/line_number_column.h"
#include "practice/parallel_layout.h"
#include "practice/practice_view.h"
#include "practice/random_source.h"
#include "practice/reveal_bubble.h"
#include "practice/reveal_lookup.h"
#include "practice/view_metrics.h"
#include "practice/view_scroll_bar.h"
#include "settings/background_picture.h"
#include "settings/color_scheme.h"
#include "settings/stored_color.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// The window as designed at 800 x 600: the practice panel keeps these distances to the edges.
constexpr int panelLeft = 46;
// The two gaps below follow from a panel of 706 x 509 at the design size: 800 - 46 - 706 = 48 and
// 600 - 43 - 509 = 48. A window of 1000 x 700 therefore gets a panel of 906 x 609.
constexpr int panelTop = 43;
constexpr int panelRightGap = 800 - 46 - 706;
constexpr int panelBottomGap = 600 - 43 - 509;

// Runs a handler's work so that an unexpected failure never leaves through the event loop.
template<typename Work> void guarded(const char *what, Work &&work)
{
    // The failure goes to the log alone and the steps after the throw are skipped, so state that
    // must be restored needs a scope guard inside the work, as render() has for m_ready.
    try {
        work();
    } catch (const std::exception &e) {
        qWarning("%s failed: %s", what, e.what());
    } catch (...) {
        qWarning("%s failed", what);
    }
}

} // namespace

// The order of the calls matters: buildChrome() makes the panel the later ones work on,
// applyViewFont() makes the measure that render() dereferences, and startUp() opens the collection
// before the browser's list is filled from it.
MainWindow::MainWindow(QWidget *parent)
    : QWidget(parent)
    , m_random(std::make_unique<SeededRandomSource>())
{
    setObjectName(u"Form1"_s);
    setWindowTitle(tr("Versalo"));
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(600, 600);
    resize(800, 600);

    buildChrome();
    connectPractice();
    applyViewFont(viewFont());
    setColors(m_fontColor, m_backgroundColor, m_backgroundImageIndex);
    layoutPass();
    startUp();

    // The collection browser and the editor. The list mirrors the collection from the start,
    // and its focused item is the current item that the settings keep.
    m_collectionPanels = new CollectionPanels(m_collection, this, m_panel, this);
    setOverlay(Overlay::Collection, m_collectionPanels->browser());
    setOverlay(Overlay::Editor, m_collectionPanels->editor());
    // Filled before currentRowChanged is connected, so the row changes of the first filling do not
    // touch m_currentItem. Later, a list without a current row reports -1, which is kept as 0.
    m_collectionPanels->refill();
    connect(m_collectionPanels->browser()->list(), &QListWidget::currentRowChanged, this,
            [this](int row) { m_currentItem = qMax(0, row); });
    connect(m_collectionPanels, &CollectionPanels::textLoaded, this, &MainWindow::loadText);
    // An opening collection panel closes help and the options, so they do not stay up together.
    // The options panel is tested because it is attached further down and may be gone.
    connect(m_collectionPanels, &CollectionPanels::panelOpening, this, [this] {
        hideOverlay(Overlay::Help);
        if (m_optionsPanel)
            m_optionsPanel->hide();
    });
    connect(this, &MainWindow::collectionRequested, m_collectionPanels,
            &CollectionPanels::openBrowser);
    connect(this, &MainWindow::addTextRequested, m_collectionPanels,
            &CollectionPanels::addFromClipboard);
    connect(this, &MainWindow::editTextRequested, m_collectionPanels,
            &CollectionPanels::editCurrent);

    attachDisplayPanels();

    // The filter goes on the application last, when the panels and the view that a key can act on
    // exist.
    m_keyDispatcher = new KeyDispatcher(this, practiceView());
    qApp->installEventFilter(m_keyDispatcher);
}

MainWindow::~MainWindow()
{
    // The destructor's body runs before the members and the child widgets go, so no key is
    // previewed while they are being destroyed.
    qApp->removeEventFilter(m_keyDispatcher);
}

// --- building --------------------------------------------------------------------------------

void MainWindow::buildChrome()
{
    m_titlePicture = new PictureButton(u":/icons/title.svg"_s, QSize(175, 21), this);
    m_titlePicture->setObjectName(u"Image2"_s);
    m_titlePicture->setPassive(true);
    m_titlePicture->setCursor(Qt::ArrowCursor);

    m_panel = new PracticePanel(this);

    struct ToolDesign
    {
        PictureButton **button;
        const char16_t *objectName;
        const char16_t *svg;
        int size;
        QString hint;
    };
    // One row a button: the loop below makes the picture and stores it through the address in the
    // row's first field, so a new tool needs its member and a row here, and its place in
    // placeChrome().
    const ToolDesign tools[] = {
        {&m_closeButton, u"Image3", u":/icons/close.svg", 28, tr("Close the application")},
        {&m_fontLarger, u"Image4", u":/icons/font_larger.svg", 32, tr("Increase font    [ + ]")},
        {&m_fontSmaller, u"Image5", u":/icons/font_smaller.svg", 32, tr("Decrease font  [ - ]")},
        {&m_quickRevealButton, u"Image10", u":/icons/quick_reveal.svg", 32,
         tr("Quickly reveal the text while the mouse is down   [Space]")},
        {&m_collectionButton, u"Image6", u":/icons/collection.svg", 32,
         tr("Show available texts in collection")},
        {&m_addTextButton, u"Image7", u":/icons/add_text.svg", 32,
         tr("Add new text to the collection from the clipboard")},
        {&m_editTextButton, u"Image8", u":/icons/edit_text.svg", 32, tr("Edit the current text")},
        {&m_helpButton, u"Image9", u":/icons/info.svg", 32, tr("Info and keyboard shortcuts")},
        {&m_optionsButton, u"Image11", u":/icons/options.svg", 32, tr("Display options")},
        {&m_bottomBarToggle, u"Image12", u":/icons/toggle_bar.svg", 32,
         tr("Show/Hide the toolbar  [Enter]")},
        {&m_resizeGrip, u"Image13", u":/icons/resize_grip.svg", 16,
         tr("Drag to resize the window")},
    };
    for (const ToolDesign &tool : tools) {
        // The window is the parent and so owns the button; the member filled through the row only
        // points to it.
        auto *button =
            new PictureButton(QString::fromUtf16(tool.svg), QSize(tool.size, tool.size), this);
        button->setObjectName(QString::fromUtf16(tool.objectName));
        Hint::set(button, tool.hint);
        *tool.button = button;
    }
    // The grip only shows where to press: the press itself reaches the window beneath.
    m_resizeGrip->setPassive(true);

    connect(m_closeButton, &PictureButton::clicked, this, &QWidget::close);
    // The font pictures act as keypad keys. The modifier is added because dispatchKey() ignores +
    // and - without it, and this way the pictures are blocked by the editor and the browser just
    // as the keys are.
    connect(m_fontLarger, &PictureButton::pressed, this, [this](Qt::MouseButton, auto modifiers) {
        dispatchKey(Qt::Key_Plus, modifiers | Qt::KeypadModifier);
    });
    connect(m_fontSmaller, &PictureButton::pressed, this, [this](Qt::MouseButton, auto modifiers) {
        dispatchKey(Qt::Key_Minus, modifiers | Qt::KeypadModifier);
    });
    connect(m_quickRevealButton, &PictureButton::pressed, this, &MainWindow::startQuickReveal);
    connect(m_quickRevealButton, &PictureButton::released, this, &MainWindow::endQuickReveal);
    // These clicks are passed on as the window's own signals. What answers them is connected later
    // in the constructor, when the panels exist.
    connect(m_collectionButton, &PictureButton::clicked, this, &MainWindow::collectionRequested);
    connect(m_addTextButton, &PictureButton::clicked, this, &MainWindow::addTextRequested);
    connect(m_editTextButton, &PictureButton::clicked, this, &MainWindow::editTextRequested);
    connect(m_helpButton, &PictureButton::clicked, this, &MainWindow::helpRequested);
    connect(m_optionsButton, &PictureButton::clicked, this, &MainWindow::optionsRequested);
    connect(m_bottomBarToggle, &PictureButton::pressed, this, &MainWindow::toggleBottomBar);
    connect(m_panel->titleStrip()->exportButton(), &PictureButton::clicked, this,
            &MainWindow::exportRequested);
}

void MainWindow::connectPractice()
{
    BottomBar *bar = m_panel->bottomBar();
    connect(bar, &BottomBar::modePressed, this,
            [this](int index) { selectMode(Modes::fromIndex(index)); });
    connect(bar, &BottomBar::spreadPressed, this, &MainWindow::toggleSpread);
    // A change of the slider is rendered only if the state takes it, so a signal that brings the
    // amount already held costs no render and leaves the hidden words alone.
    connect(bar->trackBar(), &QSlider::valueChanged, this, [this](int value) {
        guarded("amount change", [&] {
            if (m_engine.state().setAmount(value))
                render(true);
        });
    });
    markActiveMode();

    PracticeView *view = practiceView();
    connect(view, &PracticeView::mouseMoved, this, &MainWindow::onViewMouseMoved);
    connect(view, &PracticeView::mousePressed, this,
            [this](QPoint position, Qt::MouseButton) { onViewMousePressed(position); });
    connect(view, &PracticeView::mouseReleased, this, &MainWindow::hideRevealBubble);
    // Qt sends no moves to widgets that do not track the pointer, so leaving the view is what
    // tells that the pointer now moves over something else.
    connect(view, &PracticeView::pointerLeft, this, &MainWindow::hideRevealBubble);
    connect(view, &PracticeView::topLineChanged, this, &MainWindow::onViewTopLineChanged);
    connect(m_panel->scrollBar(), &QScrollBar::valueChanged, this, &MainWindow::onScrollBarMoved);
}

// Runs inside the constructor, so problems are collected in m_startMessages and shown by
// showEvent() once the window is up. The folder is prepared first, since the default collection is
// installed only into a usable one, and that in turn comes before texts.dat is opened.
void MainWindow::startUp()
{
    // An unusable data folder leaves both stores in memory: an empty collection with the
    // initial settings.
    const FileResult folder = m_dataFolder.prepare();
    if (!folder.ok())
        m_startMessages.append(folder.message());
    if (m_dataFolder.isUsable()) {
        const FileResult installed = m_dataFolder.installDefaultCollection();
        if (!installed.ok())
            m_startMessages.append(installed.message());
    }

    // The settings are only read here. prepareFirstShow() applies them, and currentSettings()
    // later starts from this copy.
    const SettingsStore::LoadResult loaded = SettingsStore::load(m_dataFolder.settingsPath());
    m_settingsState = loaded.state;
    m_loadedSettings = loaded.settings;

    const FileResult opened = m_collection.open(m_dataFolder.textsPath());
    if (!opened.ok())
        m_startMessages.append(opened.message());

    // Without stored settings the window is centred. On a free area of 1920 x 1080 at the origin
    // the centres are (959, 539) and (399, 299), so the window of 800 x 600 moves to (560, 240).
    if (m_settingsState == SettingsStore::State::Fresh) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    refreshLineNumbers();
}

// Loads a text and applies the stored settings while rendering is held, so the many setters do not
// each render half-applied values. A fresh start ends without a render: the view keeps the plain
// lines that loadItem() laid out until, say, a command or a resize renders them.
void MainWindow::prepareFirstShow()
{
    PracticeState &state = m_engine.state();
    state.setRenderSuspended(true);
    // Whatever goes wrong below, the hold must not outlive the start.
    const auto release = qScopeGuard([&state] { state.setRenderSuspended(false); });
    guarded("start-up", [&] {
        m_panel->bottomBar()->setGradient(QColor(128, 128, 128), QColor(41, 41, 41));
        m_panel->bottomBar()->trackBar()->setBarColor(QColor(192, 192, 192));
        // The first text is loaded whatever the settings say; applySettings() then loads the
        // stored item over it. An empty collection loads nothing.
        if (!m_ready && m_collection.count() > 0)
            loadItem(0);
        // From here on resizeEvent() lays the text out again, which the setGeometry() in
        // applySettings() can call for.
        m_ready = true;
        if (m_settingsState == SettingsStore::State::Loaded)
            applySettings(m_loadedSettings);
        syncOptionLabels();
    });
}

// Expects rendering to be held by prepareFirstShow(). It fills the state and the members first,
// loads the stored text, then releases the hold itself so that selectMode() gives one render with
// everything in place.
void MainWindow::applySettings(const Settings &s)
{
    PracticeState &state = m_engine.state();
    m_settingsState = SettingsStore::State::Fresh; // applied once per run

    m_panel->setBottomBarShown(s.toolbar);
    setHintsEnabled(s.hints);
    state.setSpreadEvenly(s.uniform);
    m_panel->bottomBar()->spreadLabel()->setMark(s.uniform ? 1 : 0);
    // An index that names no mode falls back to 1, so a damaged or foreign value still starts in a
    // valid mode.
    state.setModeIndex(Modes::isValidIndex(s.currentLabel) ? s.currentLabel : 1);
    // The range must be in place before setAmount() runs at the end, because a slider clamps a
    // value to its range: a position of 40 under a maximum of 10 would become 10.
    state.setAmountMaximum(s.trackMax);
    syncAmountTrackBar();

    // The stored place is taken only if it is visible on the screens present now. Otherwise, say
    // after a monitor was unplugged, the window stays where it is.
    if (s.geometry) {
        QList<QRect> screens;
        for (const QScreen *screen : QGuiApplication::screens())
            screens.append(screen->availableGeometry());
        if (Settings::isPlacementVisible(*s.geometry, screens))
            setGeometry(*s.geometry);
    }

    m_backgroundImageIndex = s.backgroundImageIndex;
    setColors(s.fontColor, s.backgroundColor, s.backgroundImageIndex);
    m_revealWholeLine = s.showLine;
    m_lineNumbers = s.lineNumbers;
    m_revealOnClick = s.showOnClick;
    // Only weight, slant and size come from the settings. Starting from the view's present font
    // keeps its family.
    QFont font = viewFont();
    font.setBold(s.bold);
    font.setItalic(s.italic);
    m_fontSize = s.fontSize;
    font.setPointSize(m_fontSize);
    applyViewFont(font);
    refreshLineNumbers();

    if (m_collection.count() > 0)
        loadItem(s.itemWithin(m_collection.count()));
    // Comes after setGeometry(), because toggleFullScreen() remembers the geometry it finds as the
    // one to return to.
    if (s.maximized && !m_fullScreen)
        toggleFullScreen();
    emit optionsChanged();

    state.setRenderSuspended(false);
    // This is the first render after the hold. setAmount() goes through the track bar and so
    // renders again only if the stored position differs from the one shown.
    selectMode(Modes::fromIndex(state.modeIndex()));
    setAmount(s.trackPosition);
}

// Starts from the settings read at start, so a value that the window does not hold is written back
// as it was.
Settings MainWindow::currentSettings() const
{
    Settings s = m_loadedSettings;
    // The geometry of a full-screen, maximised or minimised window is not its normal place. In
    // those states the geometry read at start is kept instead.
    const bool normal =
        !m_fullScreen &&
        !(windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized));
    if (normal)
        s.geometry = geometry();
    s.fontSize = m_fontSize;
    s.fontColor = m_fontColor;
    s.backgroundColor = m_backgroundColor;
    s.backgroundImageIndex = m_backgroundImageIndex;
    s.showLine = m_revealWholeLine;
    s.lineNumbers = m_lineNumbers;
    s.showOnClick = m_revealOnClick;
    s.bold = isBold();
    s.italic = isItalic();
    // A negative position is stored as 0, the first item.
    s.item = int(qMax<qsizetype>(0, m_currentItem));
    s.maximized = m_fullScreen;
    s.currentLabel = m_engine.state().modeIndex();
    s.uniform = m_engine.state().spreadEvenly();
    s.trackPosition = m_engine.state().amount();
    s.trackMax = m_engine.state().amountMaximum();
    s.toolbar = isBottomBarShown();
    s.hints = m_hintsEnabled;
    return s;
}

void MainWindow::saveSettings()
{
    const FileResult saved = SettingsStore::save(m_dataFolder.settingsPath(), currentSettings());
    if (!saved.ok())
        report(saved.message());
}

// A handler takes the message in place of the dialog, so with one set nothing opens or waits for
// the user. An empty message is dropped in both cases.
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

void MainWindow::setRandomSource(std::unique_ptr<RandomSource> random)
{
    // A null source is ignored, because render() dereferences m_random without a test.
    if (random)
        m_random = std::move(random);
}

void MainWindow::setMessageHandler(std::function<void(const QString &)> handler)
{
    m_messageHandler = std::move(handler);
}

// --- overlays --------------------------------------------------------------------------------

void MainWindow::setOverlay(Overlay kind, QWidget *panel)
{
    // The enumerator's value is the index, so m_overlays needs a slot for each kind. The slot is a
    // QPointer: a panel deleted elsewhere reads as null, which is why users of the slots test
    // them. A panel replaced here is neither hidden nor deleted.
    QPointer<QWidget> &slot = m_overlays.at(std::size_t(kind));
    slot = panel;
    if (!panel)
        return;
    panel->hide();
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

void MainWindow::showOverlay(Overlay kind)
{
    QWidget *panel = overlay(kind);
    if (!panel)
        return;
    // Sized again on each showing and raised, since widgets made after the panel would otherwise
    // lie above it.
    panel->setGeometry(m_panel->geometry());
    panel->raise();
    panel->show();
}

void MainWindow::hideOverlay(Overlay kind)
{
    if (QWidget *panel = overlay(kind))
        panel->hide();
}

bool MainWindow::isKeyboardTakenByPanel() const
{
    // Help is left out on purpose of the test: the practice keys go on acting while it is shown.
    return isOverlayVisible(Overlay::Editor) || isOverlayVisible(Overlay::Collection);
}

void MainWindow::setOptionsPanel(QWidget *panel)
{
    // This panel is a child of the practice panel and has no slot in m_overlays. So layoutPass()
    // hides it instead of stretching it, and it does not keep focusPracticeView() from moving the
    // focus.
    m_optionsPanel = panel;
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

int MainWindow::practiceViewBottom() const
{
    // The view's position is relative to the practice panel, so the panel's own y is added to get
    // window coordinates.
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
    // A diameter of 0 means square corners and removes the mask. Otherwise the mask is cut from
    // the present rect() and does not follow a later resize, so layoutPass() sets it again each
    // time.
    if (diameter <= 0) {
        clearMask();
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), diameter / 2.0, diameter / 2.0);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void MainWindow::placeChrome()
{
    const int w = width();
    const int h = height();
    // The panel gets its size before arrange(), which places the panel's parts in it. The lower
    // bound of 0 keeps a very small window from giving a negative size.
    m_panel->setGeometry(panelLeft, panelTop, qMax(0, w - panelLeft - panelRightGap),
                         qMax(0, h - panelTop - panelBottomGap));
    m_panel->arrange();
    // The side toolbar keeps its distance to the right edge.
    const int right = w - 800;
    // The offsets are those of the design width of 800. At 800 the shift is 0 and the close button
    // sits at x = 759; at 1000 the shift is 200 and it sits at 959. The grip and the bar toggle
    // follow the bottom edge in the same way.
    m_closeButton->move(right + 759, 40);
    m_fontLarger->move(right + 759, 99);
    m_fontSmaller->move(right + 759, 159);
    m_quickRevealButton->move(right + 759, 218);
    m_collectionButton->move(right + 757, 278);
    m_addTextButton->move(right + 757, 338);
    m_editTextButton->move(right + 759, 397);
    m_helpButton->move(right + 759, 457);
    m_optionsButton->move(right + 757, 517);
    m_resizeGrip->move(w - 800 + 765, h - 600 + 566);
    m_titlePicture->move(w / 2 - m_titlePicture->width() / 2, 16);
    m_bottomBarToggle->move(w / 2 - m_bottomBarToggle->width() / 2, h - 600 + 560);
}

// Places the widgets, sizes the overlays to the panel and renews the window's shape, but leaves
// the text's lines alone; that is the work of rebuildDisplayLines(). It also closes the options
// panel, so loading a text closes it too.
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
    // Sent last, so that listeners such as the help panel's scroll bar see the final sizes.
    emit layoutPassed();
}

void MainWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The window is marked opaque, so Qt does not clear it first: each pixel has to be painted
    // here, the corners outside the rounded shape included.
    painter.fillRect(rect(), Qt::black);

    // The background: dark, with a lighter rim that follows the rounded shape.
    const qreal radius = m_fullScreen ? 0 : cornerDiameter / 2.0;
    // The half pixel puts line centres in the middle of pixels. The rim's centre then lies at 0.5
    // + 1 = 1.5 and its 3-pixel pen covers 0 to 3; the dark line at 3.5 covers 3 to 4, directly
    // inside the rim.
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient ground(0, 0, 0, height());
    ground.setColorAt(0, QColor(52, 52, 52));
    ground.setColorAt(0.5, QColor(34, 34, 34));
    ground.setColorAt(1, QColor(24, 24, 24));
    QLinearGradient rim(0, 0, 0, height());
    rim.setColorAt(0, QColor(150, 150, 150));
    rim.setColorAt(1, QColor(80, 80, 80));
    painter.setPen(QPen(QBrush(rim), 3));
    painter.setBrush(ground);
    painter.drawRoundedRect(outer.adjusted(1, 1, -1, -1), radius, radius);
    painter.setPen(QPen(QColor(0, 0, 0, 160), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(outer.adjusted(3, 3, -3, -3), qMax(0.0, radius - 3),
                            qMax(0.0, radius - 3));

    // The two frames round the practice panel: black outside, dark grey at right and bottom.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect p = m_panel->geometry();
    painter.setPen(QPen(QColor(73, 73, 73), 2));
    painter.drawRect(p.adjusted(0, 0, 1, 1));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(p.adjusted(-1, -1, 0, 0));
}

void MainWindow::resizeEvent(QResizeEvent *)
{
    guarded("resize", [&] {
        layoutPass();
        // m_ready is false before the first show and while render() runs. A resize at such a time
        // only places the widgets and cannot start a render within a render.
        if (m_ready) {
            rebuildDisplayLines();
            render(false);
        }
    });
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window is shown again after being hidden, and the start must not be repeated then: it
    // would load the first text over the current one.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    prepareFirstShow();
    if (!m_startMessages.isEmpty()) {
        // After the window is on screen, so that the message has something to centre on.
        QTimer::singleShot(0, this, [this] {
            // The list is emptied before the first message opens, so what is shown here cannot be
            // shown a second time. The window is the timer's context, so nothing fires once it is
            // gone.
            const QStringList messages = std::exchange(m_startMessages, {});
            for (const QString &message : messages)
                report(message);
        });
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Settings and texts are saved under separate guards, so a failure with the settings does not
    // keep the collection from being saved. Failed settings are reported once and not retried.
    guarded("saving the settings", [&] { saveSettings(); });
    // A change whose save failed is only in memory: one more try, then the user may free some
    // disk space and try again, or close knowing that it is lost.
    guarded("saving the collection", [&] {
        // The answer 1, Try again, goes round the loop once more; any other answer leaves it with
        // the changes unsaved. The window closes in either case.
        while (!m_collection.saveUnsaved().ok()) {
            MessageDialog dialog(this);
            if (dialog.showMessage(tr("texts.dat could not be saved. Free some disk space, or "
                                      "close and lose your latest changes."),
                                   tr("Try again"), tr("Close")) != 1)
                break;
        }
    });
    event->accept();
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    emit hideHintRequested();
    const QPoint p = event->position().toPoint();
    // The part below the panel's top edge and right of the middle resizes, the rest moves. With a
    // width of 800 a press at (780, 580) resizes, while one at (780, 20) or (20, 580) moves.
    const bool resizeArea = p.y() > m_panel->y() && p.x() > width() / 2;
    QWindow *native = windowHandle();
    m_dragStart = event->globalPosition().toPoint();
    m_dragStartGeometry = geometry();
    // The window system is asked to run the drag first. If it agrees, m_drag stays None so that
    // mouseMoveEvent() does not move the window as well; if it refuses or there is no native
    // window, the drag is done by hand. A full-screen window is not dragged.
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

void MainWindow::mouseMoveEvent(QMouseEvent *event)
{
    // Measured from the press and not from the last move, so no error adds up. A window of 800 x
    // 600 pulled 250 to the left would be 550 wide and is held at the minimum of 600.
    const QPoint delta = event->globalPosition().toPoint() - m_dragStart;
    if (m_drag == Drag::Move && (event->buttons() != Qt::NoButton)) {
        move(m_dragStartGeometry.topLeft() + delta);
    } else if (m_drag == Drag::Resize && (event->buttons() != Qt::NoButton)) {
        resize(qMax(minimumWidth(), m_dragStartGeometry.width() + delta.x()),
               qMax(minimumHeight(), m_dragStartGeometry.height() + delta.y()));
    }
    hideRevealBubble();
    event->accept();
}

void MainWindow::mouseReleaseEvent(QMouseEvent *event)
{
    m_drag = Drag::None;
    event->accept();
}

void MainWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Drops a drag left by the presses before, so that later moves do not shift the window that
    // has just changed its size.
    m_drag = Drag::None;
    toggleFullScreen();
    event->accept();
}

void MainWindow::toggleFullScreen()
{
    guarded("full screen", [&] {
        if (m_fullScreen) {
            // The flag changes before the window does, because the resize that follows runs
            // layoutPass(), which picks the corner shape by it.
            m_fullScreen = false;
            setWindowShape(cornerDiameter);
            showNormal();
            // Puts the remembered place back when showNormal() has not done so already.
            if (m_normalGeometry.isValid() && geometry() != m_normalGeometry)
                setGeometry(m_normalGeometry);
        } else {
            m_fullScreen = true;
            // Must be read before showFullScreen(), after which geometry() may already be the
            // screen's.
            m_normalGeometry = geometry();
            setWindowShape(0);
            showFullScreen();
            // Without a window manager nobody resizes the window, so cover the screen here.
            if (const QScreen *current = screen(); current && geometry() != current->geometry())
                setGeometry(current->geometry());
        }
        // Done here as well as in resizeEvent(), since a resize may come later or not at all.
        // Repeating it is cheap: an unchanged width does not wrap the text again.
        layoutPass();
        rebuildDisplayLines();
        render(false);
    });
}

void MainWindow::toggleBottomBar()
{
    // Painting is held so that the bar, the view and the scroll bar change in one step. The view's
    // height changes and with it the scroll range, but not the width, so the lines stay as they
    // are.
    setUpdatesEnabled(false);
    m_panel->setBottomBarShown(!m_panel->isBottomBarShown());
    syncScrollBar();
    emit hideHintRequested();
    setUpdatesEnabled(true);
}

// --- the practice view -----------------------------------------------------------------------

QFont MainWindow::viewFont() const
{
    return practiceView()->font();
}

// The view, the line numbers and the engine's measure must share one font, or numbers and blanks
// would not fit the text. Nothing is drawn anew here: the new measure takes effect with the next
// render().
void MainWindow::applyViewFont(const QFont &font)
{
    practiceView()->setFont(font);
    m_panel->lineNumberColumn()->setFont(font);
    m_measure = std::make_unique<FontTextMeasure>(font);
}

bool MainWindow::isBold() const
{
    return viewFont().bold();
}

bool MainWindow::isItalic() const
{
    return viewFont().italic();
}

// Its callers follow it with render(); without that the view would go on showing the plain text
// instead of the exercise.
void MainWindow::rebuildDisplayLines()
{
    hideRevealBubble();
    PracticeView *view = practiceView();
    // The lines depend on the text, the font and the width alone; a resize that keeps the
    // width (a taller window, the bottom bar) need not lay a long text out again.
    const WrapKey key{m_currentText, view->font(), view->textWidth()};
    if (!(key == m_lastWrap)) {
        m_engine.setDisplayLines(
            ParallelLayout::wrapDisplayLines(m_currentText, view->font(), view->textWidth()));
        m_lastWrap = key;
    }
    // Until the next render the view shows the lines as laid out, untransformed, and can be
    // scrolled through already.
    view->setPlainLines(m_engine.displayLines());
    syncScrollBar();
}

// With newHiddenWords false the engine is not asked for a new choice of hidden words, which is
// what changes of size, font or options want. While the state holds rendering the call does
// nothing, and it is not made up for later.
void MainWindow::render(bool newHiddenWords)
{
    if (m_engine.state().renderSuspended())
        return;
    guarded("render", [&] {
        PracticeView *view = practiceView();
        // New lines may move the view, so the top line is read before and set again after them.
        const int top = view->topLine();
        // Keeps a resize that happens meanwhile from rendering again. The guard sets the flag back
        // even if the engine throws.
        m_ready = false;
        const auto ready = qScopeGuard([this] { m_ready = true; });
        m_panel->revealBubble()->setFont(view->font());
        m_engine.render(newHiddenWords, *m_measure, *m_random);
        syncAmountTrackBar();
        showRenderedLines();
        view->setTopLine(top);
    });
    // Outside the guarded part, so the scroll bar, the focus and the counter are brought into line
    // even when the render failed.
    syncScrollBar();
    focusPracticeView();
    updateWordCounter();
    emit rendered();
}

void MainWindow::showRenderedLines()
{
    PracticeView *view = practiceView();
    // While the plain text is revealed a render only prepares what comes back afterwards.
    if (m_quickRevealActive)
        view->setPlainLines(m_engine.displayLines());
    else
        view->setLines(m_engine.result().shownLines);
}

void MainWindow::syncAmountTrackBar()
{
    // The track bar only follows here: the amount it shows has been rendered already.
    AmountTrackBar *bar = m_panel->bottomBar()->trackBar();
    // Covers setRange() too, which can move the value. Without it valueChanged could call
    // render(true) from inside render() and choose new hidden words.
    const QSignalBlocker blocker(bar);
    const PracticeState &state = m_engine.state();
    bar->setRange(state.amountMinimum(), state.amountMaximum());
    bar->setValue(state.amount());
}

void MainWindow::syncScrollBar()
{
    PracticeView *view = practiceView();
    ViewScrollBar *bar = m_panel->scrollBar();
    bar->apply(ViewMetrics::synchroniseScrollBar(view->height(), view->lineHeight(),
                                                 view->lineCount(), bar->grooveLength()));
    // The value comes from the view. Unblocked, it would go back through onScrollBarMoved(), which
    // also pulls the focus to the view, even from an open overlay.
    const QSignalBlocker blocker(bar);
    bar->setValue(view->topLine());
}

// Called on each pointer move over the view, so font and visibility are set only when they differ.
// A hidden column is not scrolled and catches up when it is shown.
void MainWindow::refreshLineNumbers()
{
    LineNumberColumn *column = m_panel->lineNumberColumn();
    if (column->font() != viewFont())
        column->setFont(viewFont());
    if (m_panel->isLineNumberColumnShown() != m_lineNumbers)
        m_panel->setLineNumberColumnShown(m_lineNumbers);
    if (m_lineNumbers)
        column->setTopLine(practiceView()->topLine());
}

void MainWindow::updateWordCounter()
{
    QString caption;
    // During a quick reveal the counter has a caption of its own, which needs a finished render;
    // before the first one it reads 0/0.
    if (m_quickRevealActive)
        caption = m_engine.hasRendered() ? m_engine.quickRevealCaption() : u"0/0 "_s;
    else
        caption = m_engine.wordCounterCaption();
    m_panel->titleStrip()->setCounter(caption);
}

void MainWindow::focusPracticeView()
{
    // A panel laid over the practice panel keeps the focus it has.
    for (const QPointer<QWidget> &panel : m_overlays) {
        if (panel && panel->isVisible())
            return;
    }
    practiceView()->setFocus(Qt::OtherFocusReason);
}

void MainWindow::hideRevealBubble()
{
    m_panel->revealBubble()->hide();
}

void MainWindow::revealAt(QPoint position)
{
    PracticeView *view = practiceView();
    RevealQuery query;
    query.x = position.x();
    query.y = position.y();
    query.topLine = view->topLine();
    query.lineHeight = view->lineHeight();
    query.leftMargin = PracticeView::margin;
    query.wholeLine = m_revealWholeLine;
    // The query is in the view's coordinates, and so is the hit. Adding view->pos() below turns it
    // into those of the view's parent, where the bubble is placed.
    const RevealHit hit = m_engine.lookUp(query);
    RevealBubble *bubble = m_panel->revealBubble();
    if (hit.isEmpty()) {
        bubble->hide();
        return;
    }
    bubble->place(hit.text, view->font(), view->pos() + QPoint(hit.left, hit.top),
                  view->lineHeight());
    bubble->show();
    // The bubble goes above its other siblings but stays under an open options panel, which it
    // would otherwise cover.
    if (m_optionsPanel && m_optionsPanel->isVisible())
        bubble->stackUnder(m_optionsPanel);
    else
        bubble->raise();
}

void MainWindow::onViewMouseMoved(QPoint position)
{
    refreshLineNumbers();
    // The same position again is ignored, so a bubble hidden by scrolling stays hidden until the
    // pointer really moves. When reveals need a click, hovering does no more than refresh the line
    // numbers.
    if (m_revealOnClick || position == m_lastHover)
        return;
    const int h = practiceView()->lineHeight();
    if (position.y() / h + practiceView()->topLine() + 1 < 1 || position.x() < 0)
        return;
    revealAt(position);
    m_lastHover = position;
}

void MainWindow::onViewMousePressed(QPoint position)
{
    if (!m_revealOnClick)
        return;
    const int h = practiceView()->lineHeight();
    if (position.y() / h + practiceView()->topLine() + 1 < 1 || position.x() < 0)
        return;
    revealAt(position);
}

void MainWindow::onViewTopLineChanged(int topLine)
{
    hideRevealBubble();
    refreshLineNumbers();
    // The bar follows the view here, while onScrollBarMoved() makes the view follow the bar. The
    // blocker keeps the one from setting off the other.
    const QSignalBlocker blocker(m_panel->scrollBar());
    m_panel->scrollBar()->setValue(topLine);
}

void MainWindow::onScrollBarMoved(int value)
{
    practiceView()->setTopLine(value);
    // Using the scroll bar gives the focus back to the view at once, so the keys go there and not
    // to the bar.
    practiceView()->setFocus(Qt::OtherFocusReason);
}

void MainWindow::markActiveMode()
{
    BottomBar *bar = m_panel->bottomBar();
    const int active = Modes::indexOf(m_engine.state().activeMode());
    // Labels count from 1, as the mode indexes do. Each one is set, so the mark of the previous
    // mode goes without being remembered.
    for (int index = 1; index <= BottomBar::modeCount; ++index)
        bar->modeLabel(index)->setMark(index == active ? 1 : 0);
}

// --- commands --------------------------------------------------------------------------------

void MainWindow::selectMode(Mode mode)
{
    m_engine.state().selectMode(mode);
    markActiveMode();
    render(true);
}

void MainWindow::toggleSpread()
{
    PracticeState &state = m_engine.state();
    state.toggleSpreadEvenly();
    m_panel->bottomBar()->spreadLabel()->setMark(state.spreadEvenly() ? 1 : 0);
    render(true);
}

void MainWindow::setAmount(int amount)
{
    // Through the track bar, which keeps the amount in its range and reports real changes.
    m_panel->bottomBar()->trackBar()->setValue(amount);
}

void MainWindow::stepAmount(int delta)
{
    // At the end of the range the slider clamps the step and sends no signal: with a maximum of
    // 10, a step from 10 to 11 stays at 10 and renders nothing.
    setAmount(m_panel->bottomBar()->trackBar()->value() + delta);
}

void MainWindow::stepModeCycle(int delta)
{
    PracticeState &state = m_engine.state();
    const int index = Modes::stepIndex(state.modeIndex(), delta);
    selectMode(Modes::fromIndex(index));
}

void MainWindow::changeFontSize(int size)
{
    guarded("font size", [&] {
        PracticeView *view = practiceView();
        // Wrapping in another size gives other lines, so a line number cannot keep the place in
        // the text. The anchor is worked out from the word counts of the old lines and must be
        // taken before they are replaced.
        const qsizetype anchor = ViewMetrics::fontSizeAnchor(
            m_engine.result().wordList.lineTokenCounts(), view->topLine());
        m_fontSize = size;
        QFont font = viewFont();
        font.setPointSize(size);
        applyViewFont(font);
        rebuildDisplayLines();
        render(false);
        // Comes after render(), which has put back the old line number. The same anchor is now
        // turned into a line of the new wrapping.
        view->setTopLine(
            ViewMetrics::topLineForAnchor(m_engine.result().wordList.lineTokenCounts(), anchor));
        refreshLineNumbers();
        syncScrollBar();
    });
}

void MainWindow::enlargeFont()
{
    changeFontSize(ViewMetrics::enlargedFontSize(m_fontSize));
}

void MainWindow::reduceFont()
{
    changeFontSize(ViewMetrics::reducedFontSize(m_fontSize));
}

void MainWindow::resetFont()
{
    changeFontSize(ViewMetrics::resetFontSize);
}

void MainWindow::startQuickReveal()
{
    // A held Space key repeats its press; the repeats end here.
    if (m_quickRevealActive)
        return;
    // Set before the counter is updated, which picks its caption by this flag. Renders during the
    // reveal read it as well and leave the plain lines in the view.
    m_quickRevealActive = true;
    PracticeView *view = practiceView();
    const int top = view->topLine();
    view->setPlainLines(m_engine.displayLines());
    view->setTopLine(top);
    updateWordCounter();
}

void MainWindow::endQuickReveal()
{
    // Releases also come without a running reveal, for instance when a panel refused the press;
    // they must not disturb the view.
    if (!m_quickRevealActive)
        return;
    m_quickRevealActive = false;
    PracticeView *view = practiceView();
    const int top = view->topLine();
    // The last render's lines come back, so the same words are hidden as before the reveal. Before
    // the first render there are none, and the plain lines stay.
    if (m_engine.hasRendered())
        view->setLines(m_engine.result().shownLines);
    else
        view->setPlainLines(m_engine.displayLines());
    view->setTopLine(top);
    updateWordCounter();
}

void MainWindow::loadText(const QString &title, const QString &text)
{
    guarded("loading a text", [&] {
        // The text is stored before rebuildDisplayLines(), which wraps m_currentText and compares
        // it with the last one wrapped. Texts also arrive here from the collection panels, without
        // passing loadItem().
        m_currentTitle = title;
        m_currentText = text;
        m_panel->titleStrip()->setTitle(title);
        rebuildDisplayLines();
        render(true);
        layoutPass();
    });
}

void MainWindow::loadItem(qsizetype position)
{
    // A position outside the collection is ignored and the current text stays, so callers need not
    // test for an empty collection.
    if (position < 0 || position >= m_collection.count())
        return;
    m_collection.select(position);
    if (m_collectionPanels)
        m_collectionPanels->selectItem(int(position));
    m_currentItem = position;
    loadText(m_collection.title(position), m_collection.text(position));
}

void MainWindow::setLineNumbers(bool on)
{
    m_lineNumbers = on;
    // Comes before the lines are rebuilt, because showing or hiding the column can change the
    // width they are wrapped to.
    refreshLineNumbers();
    rebuildDisplayLines();
    render(false);
    emit optionsChanged();
}

void MainWindow::setRevealWholeLine(bool on)
{
    m_revealWholeLine = on;
    render(false);
    emit optionsChanged();
}

void MainWindow::setRevealOnClick(bool on)
{
    m_revealOnClick = on;
    // A bubble left from hovering would otherwise stay, as moves inside the view no longer replace
    // or hide it in click mode.
    hideRevealBubble();
    render(false);
    emit optionsChanged();
}

void MainWindow::setBold(bool on)
{
    QFont font = viewFont();
    font.setBold(on);
    applyViewFont(font);
    render(false);
    emit optionsChanged();
}

void MainWindow::setItalic(bool on)
{
    QFont font = viewFont();
    font.setItalic(on);
    applyViewFont(font);
    render(false);
    emit optionsChanged();
}

void MainWindow::setHintsEnabled(bool on)
{
    // Listeners are told only of a real change, so setting the same value twice is quiet. A hint
    // on screen is hidden in any case when hints are off.
    const bool changed = on != m_hintsEnabled;
    m_hintsEnabled = on;
    if (!on)
        emit hideHintRequested();
    if (changed) {
        emit hintsEnabledChanged(on);
        emit optionsChanged();
    }
}

void MainWindow::applyColorScheme(const ColorScheme &scheme)
{
    setColors(scheme.textColor, scheme.backgroundColor, scheme.pictureIndex);
}

void MainWindow::setColors(qint32 fontColor, qint32 backgroundColor, int backgroundImageIndex)
{
    PracticeView *view = practiceView();
    const int top = view->topLine();
    // Kept in the stored form, so currentSettings() writes back the same numbers; only the view
    // gets converted colours.
    m_fontColor = fontColor;
    m_backgroundColor = backgroundColor;
    m_backgroundImageIndex = backgroundImageIndex;
    view->setBackgroundPicture(BackgroundPicture::make(backgroundImageIndex));
    view->setTextColor(StoredColor::toColor(fontColor));
    view->setBackgroundColor(StoredColor::toColor(backgroundColor));
    view->setTopLine(top);
    emit optionsChanged();
}

void MainWindow::dispatchKey(int key, Qt::KeyboardModifiers modifiers)
{
    guarded("key", [&] {
        // Escape and F11 come before the test for panels, so they also work over the editor and
        // the browser. Neither has a case below, so going on does no more with them.
        if (key == Qt::Key_Escape)
            hideOverlay(Overlay::Help);
        if (key == Qt::Key_F11)
            toggleFullScreen();
        // Without this, typing an a into the editor would also switch the exercise to ShowAll.
        if (isKeyboardTakenByPanel())
            return;
        const bool keypad = modifiers & Qt::KeypadModifier;
        const Mode active = m_engine.state().activeMode();
        switch (key) {
        case Qt::Key_M:
            emit collectionRequested();
            break;
        case Qt::Key_C:
            selectMode(Mode::CoverText);
            break;
        case Qt::Key_A:
            selectMode(Mode::ShowAll);
            break;
        case Qt::Key_B:
            selectMode(Mode::Beginnings);
            break;
        case Qt::Key_L:
            selectMode(Mode::Blanks);
            break;
        case Qt::Key_E:
            toggleSpread();
            break;
        case Qt::Key_N:
            pressOptionLabel(OptionsPanel::Option::LineNumbers);
            break;
        case Qt::Key_W:
            pressOptionLabel(OptionsPanel::Option::RevealWholeLine);
            break;
        case Qt::Key_H:
            pressOptionLabel(OptionsPanel::Option::RevealOnClick);
            break;
        case Qt::Key_S:
            selectMode(Modes::forSKey(active));
            break;
        case Qt::Key_F:
            selectMode(Modes::forFKey(active));
            break;
        case Qt::Key_Right:
            stepAmount(+1);
            break;
        case Qt::Key_Left:
            stepAmount(-1);
            break;
        case Qt::Key_Up:
            stepModeCycle(-1);
            break;
        case Qt::Key_Down:
            stepModeCycle(+1);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            toggleBottomBar();
            break;
        case Qt::Key_Space:
            startQuickReveal();
            break;
        case Qt::Key_Plus:
            if (keypad)
                enlargeFont();
            break;
        case Qt::Key_Minus:
            if (keypad)
                reduceFont();
            break;
        case Qt::Key_Asterisk:
            if (keypad)
                resetFont();
            break;
        default:
            break;
        }
    });
}

void MainWindow::dispatchKeyRelease(int key)
{
    // The browser does not block the release as it does the press, so a reveal that was running
    // when it opened still ends.
    if (key == Qt::Key_Space && !isOverlayVisible(Overlay::Editor))
        endQuickReveal();
}

// --- display options, hints, help and export -------------------------------------------------

void MainWindow::attachDisplayPanels()
{
    auto *options = new OptionsPanel(m_panel);
    setOptionsPanel(options);
    connect(this, &MainWindow::optionsRequested, this, &MainWindow::openOptions);
    connect(options, &OptionsPanel::optionApplied, this, &MainWindow::applyOption);
    connect(options, &OptionsPanel::schemeChosen, this, [this](ColorScheme::Id scheme) {
        guarded("colour scheme", [&] { applyColorScheme(ColorScheme::of(scheme)); });
    });
    syncOptionLabels();

    m_hintBubble = new HintBubble(this);
    m_hintBubble->setHintsOn(m_hintsEnabled);
    // Asked through a function so that the bubble reads the sizes of the moment. The lower limit
    // is top + height because QRect::bottom() is one less: 43 + 509 = 552, where bottom() gives
    // 551. With the bottom bar shown it is the view's lower edge instead.
    m_hintBubble->setPlacementSource([this] {
        const QRect panel = practicePanelGeometry();
        const int bottom = isBottomBarShown() ? practiceViewBottom() : panel.top() + panel.height();
        return HintBubble::Placement{panel, bottom, lineHeight()};
    });
    m_hintBubble->setSuppressor([this] {
        return isOverlayVisible(Overlay::Editor) || isOverlayVisible(Overlay::Collection) ||
               isOverlayVisible(Overlay::Help);
    });
    connect(this, &MainWindow::hideHintRequested, m_hintBubble, &HintBubble::hideBubble);
    connect(this, &MainWindow::hintsEnabledChanged, m_hintBubble, &HintBubble::setHintsOn);
    m_hintTracker = new HintTracker(this);
    connect(m_hintTracker, &HintTracker::hintChanged, m_hintBubble, &HintBubble::showHint);

    m_helpPanel = new HelpPanel(this);
    setOverlay(Overlay::Help, m_helpPanel);
    // The panel is shown first, which gives it its size, and its scroll bar is adjusted to that
    // afterwards.
    connect(this, &MainWindow::helpRequested, this, [this] {
        showOverlay(Overlay::Help);
        m_helpPanel->synchroniseScrollBar();
    });
    connect(this, &MainWindow::layoutPassed, m_helpPanel, &HelpPanel::synchroniseScrollBar);

    m_exportDialog = std::make_unique<ExportFileDialog>();
    connect(this, &MainWindow::exportRequested, this, &MainWindow::exportView);
}

OptionsPanel *MainWindow::displayOptions() const
{
    // Null when no panel is set, it has been deleted, or the widget set is of another type, so
    // callers have to test the result.
    return qobject_cast<OptionsPanel *>(m_optionsPanel.data());
}

void MainWindow::openOptions()
{
    if (OptionsPanel *options = displayOptions())
        options->openIn(m_panel);
}

// A key goes through the option's label and comes back by optionApplied to applyOption(), as a
// click does, so the label's mark and the window's value change together.
void MainWindow::pressOptionLabel(OptionsPanel::Option option)
{
    if (OptionsPanel *options = displayOptions())
        options->pressAndClick(option);
}

void MainWindow::applyOption(OptionsPanel::Option option, bool on)
{
    guarded("display option", [&] {
        switch (option) {
        case OptionsPanel::Option::LineNumbers:
            setLineNumbers(on);
            break;
        case OptionsPanel::Option::Bold:
            setBold(on);
            break;
        case OptionsPanel::Option::Italic:
            setItalic(on);
            break;
        case OptionsPanel::Option::RevealOnClick:
            setRevealOnClick(on);
            break;
        case OptionsPanel::Option::RevealWholeLine:
            setRevealWholeLine(on);
            break;
        case OptionsPanel::Option::ShowHints:
            setHintsEnabled(on);
            break;
        }
    });
}

// Copies the window's values to the labels and never the other way. It runs when the panel is made
// and again after the stored settings have been applied.
void MainWindow::syncOptionLabels()
{
    OptionsPanel *options = displayOptions();
    if (!options)
        return;
    options->setChecked(OptionsPanel::Option::LineNumbers, m_lineNumbers);
    options->setChecked(OptionsPanel::Option::Bold, isBold());
    options->setChecked(OptionsPanel::Option::Italic, isItalic());
    options->setChecked(OptionsPanel::Option::RevealOnClick, m_revealOnClick);
    options->setChecked(OptionsPanel::Option::RevealWholeLine, m_revealWholeLine);
    options->setChecked(OptionsPanel::Option::ShowHints, m_hintsEnabled);
}

void MainWindow::exportView()
{
    const QString path = m_exportDialog->askPath(this);
    // An empty path means that no file was chosen, and nothing is written.
    if (!path.isEmpty())
        exportViewTo(path);
}

bool MainWindow::exportViewTo(const QString &path)
{
    // Stays false if the work throws. Such a failure goes to the log alone, while a save that
    // fails in the ordinary way is reported to the user with the writer's reason.
    bool written = false;
    guarded("export", [&] {
        HtmlStyle style;
        const QFont font = viewFont();
        style.fontFace = font.family();
        style.fontSizePoints = m_fontSize;
        style.bold = font.bold();
        style.italic = font.italic();
        style.textColor = StoredColor::toColor(m_fontColor);
        style.backgroundColor = StoredColor::toColor(m_backgroundColor);
        // The view's text as it stands: the plain lines while they are revealed or before the
        // first render, the transformed ones otherwise.
        const bool plain = m_quickRevealActive || !m_engine.hasRendered();
        const QStringList &paragraphs =
            plain ? m_engine.displayLines() : m_engine.result().linesToShow;
        QString error;
        written = HtmlWriter::save(path, HtmlWriter::document(paragraphs, style), &error);
        if (!written)
            report(error);
    });
    return written;
}
