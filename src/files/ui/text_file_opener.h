#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class CollectionStore;
class QProgressDialog;
class QTimer;
class QWidget;
class TextImportBatch;

// Opens text files into the collection, from the file dialog or a drop: the files are read a
// slice of time at a time between events, so the window keeps answering; a progress dialog
// appears when it takes longer than half a second. At the end every text read is added with
// one save, the last file's text first, and the files that were refused are told in one
// message.
class TextFileOpener final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextFileOpener)

public:
    static constexpr int progressDelayMs = 500;
    // How long one slice of reading may hold the event loop.
    static constexpr int sliceMs = 30;

    TextFileOpener(CollectionStore &store, QWidget *window, QObject *parent = nullptr);
    ~TextFileOpener() override;

    // Where the messages go (the main window's message dialog).
    void setReporter(std::function<void(const QString &)> report);

    // The name filters of the open dialog.
    static QStringList nameFilters();

    bool isBusy() const { return m_batch != nullptr; }

public slots:
    // Asks for one or more files and opens them.
    void askAndOpen();
    // Opens the files; while a batch runs, they join it.
    void open(const QStringList &paths);

signals:
    // The texts are at positions 0 to count - 1 of the collection, the last file's first.
    void opened(int count);
    // After every batch, whether or not anything was added.
    void finished();

private:
    void readSlice();
    void finish(bool cancelled);
    void report(const QString &message) const;

    CollectionStore &m_store;
    QWidget *m_window = nullptr;
    std::function<void(const QString &)> m_report;
    std::unique_ptr<TextImportBatch> m_batch;
    QTimer *m_timer = nullptr;
    QPointer<QProgressDialog> m_progress;
    QElapsedTimer m_started;
    QString m_lastFolder;
};
