/*
 * Reads files in short slices on a zero-interval timer and adds all their texts to the store in
 * one call. open starts a batch or extends the running one, readSlice works it off, and finish
 * ends it, whether it is complete or cancelled. A set m_batch is the mark of a running batch, and
 * the timer runs only while it is set.
 */
#include "files/ui/text_file_opener.h"

#include "collection/collection_store.h"
#include "files/text_import_batch.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
// More refusals than this are counted, not listed.
constexpr qsizetype listedRefusals = 8;
} // namespace

TextFileOpener::TextFileOpener(CollectionStore &store, QWidget *window, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_window(window)
    , m_timer(new QTimer(this))
{
    // An interval of 0 fires again once the pending events are handled, so the window gets its
    // turn between slices.
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &TextFileOpener::readSlice);
}

// Defined here because unique_ptr needs the complete TextImportBatch to delete it.
TextFileOpener::~TextFileOpener() = default;

void TextFileOpener::setReporter(std::function<void(const QString &)> report)
{
    m_report = std::move(report);
}

QStringList TextFileOpener::nameFilters()
{
    return {tr("Text files (*.txt *.text *.md *.markdown)"), tr("All files (*)")};
}

void TextFileOpener::askAndOpen()
{
    if (m_lastFolder.isEmpty())
        m_lastFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QStringList paths = QFileDialog::getOpenFileNames(
        m_window, tr("Open text files"), m_lastFolder, nameFilters().join(u";;"_s));
    if (paths.isEmpty())
        return;
    m_lastFolder = QFileInfo(paths.first()).absolutePath();
    open(paths);
}

void TextFileOpener::open(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    if (m_batch) {
        m_batch->append(paths);
        if (m_progress)
            m_progress->setMaximum(int(m_batch->size()));
        return;
    }
    m_batch = std::make_unique<TextImportBatch>(paths);
    m_started.start();
    m_timer->start();
}

void TextFileOpener::readSlice()
{
    QElapsedTimer slice;
    slice.start();
    // The clock is looked at between files only, so one large file can hold the event loop longer
    // than the slice.
    while (!m_batch->atEnd() && slice.elapsed() < sliceMs)
        m_batch->readNext();
    if (m_batch->atEnd()) {
        finish(false);
        return;
    }
    if (!m_progress && m_started.elapsed() >= progressDelayMs) {
        m_progress = new QProgressDialog(tr("Opening text files…"), tr("Cancel"), 0,
                                         int(m_batch->size()), m_window);
        m_progress->setWindowModality(Qt::WindowModal);
        // The delay was already waited out above, so the dialog adds none of its own; with reset
        // and close turned off, finish alone takes it down.
        m_progress->setMinimumDuration(0);
        m_progress->setAutoReset(false);
        m_progress->setAutoClose(false);
        connect(m_progress, &QProgressDialog::canceled, this, [this] { finish(true); });
        m_progress->show();
    }
    // setValue on a modal dialog processes events, so a cancel can run finish inside this call;
    // nothing after it may rely on m_batch.
    if (m_progress)
        m_progress->setValue(int(m_batch->done()));
}

void TextFileOpener::finish(bool cancelled)
{
    m_timer->stop();
    // Taken out before anything is reported or emitted, so an open() called in answer starts a new
    // batch instead of joining this one.
    const std::unique_ptr<TextImportBatch> batch = std::move(m_batch);
    if (m_progress) {
        // Disconnected first so that the dialog cannot call finish again, and deleted later
        // because finish may be running from its own canceled signal.
        m_progress->disconnect(this);
        m_progress->deleteLater();
        m_progress = nullptr;
    }
    // Cancelling drops the texts already read and the refusals with them.
    if (!batch || cancelled) {
        emit finished();
        return;
    }

    QList<std::pair<QString, QString>> texts;
    texts.reserve(batch->texts().size());
    for (const ImportedText &text : batch->texts())
        texts.append({text.title, text.text});
    const FileResult saved = m_store.addAll(texts);

    const QStringList &refusals = batch->refusals();
    if (!refusals.isEmpty()) {
        // Ten refusals give eight lines and "… and 2 more."
        QStringList lines = refusals.first(std::min(refusals.size(), listedRefusals));
        if (refusals.size() > listedRefusals)
            lines.append(tr("… and %1 more.").arg(refusals.size() - listedRefusals));
        report(lines.join(u'\n'));
    }
    if (!saved.ok())
        report(saved.message());
    if (!texts.isEmpty())
        emit opened(int(texts.size()));
    emit finished();
}

void TextFileOpener::report(const QString &message) const
{
    if (m_report)
        m_report(message);
}
