// SPDX-License-Identifier: GPL-3.0-or-later
// Putting a set of files into a folder that may be a slow or failing network share: each file is
// written to a hidden temporary file in the same folder; then the set's final names are claimed by
// creating them exclusively, and each temporary file is renamed over its own claim. Only open(O_EXCL)
// and rename(2) are needed, so no file system (shares without hard links or RENAME_NOREPLACE included)
// lets one report replace another. On any fault nothing of the set is left behind. Qt Core only, no
// event loop needed, so it runs on a worker thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <atomic>
#include <functional>

struct SaveItem
{
    QString extension; // "pdf", "csv"
    QByteArray bytes;
};

// The steps a fault can be injected before, for tests: the hook gets the step and the path it acts on
// and returns 0 to go on or an errno value to make that step fail as the system would. It may also
// block (a share that does not answer) or change the folder (one that vanishes mid-write).
enum class SaveStep { CheckFolder, OpenTemporary, Write, Close, Claim, Rename };
using SaveFaultHook = std::function<int(SaveStep step, const QString &path)>;

struct SaveOutcome
{
    bool ok = false;
    QStringList paths; // the files as named in the folder, in the order of the items
    QString reason;    // why not, short, as the end of a plain Russian sentence ("на диске нет места")
    QString detail;    // for the log: the folder, the step and the system's own words
};

// Who decides first, the write or the time bound: the write commits its set by moving Running to
// Committed, the bound gives up on it by moving Running to Cancelled; whoever comes second yields.
enum class SaveState : int { Running, Committed, Cancelled };

// Writes every item as `folder/stem.extension`; when one of those names is taken, the whole set gets
// the next free suffix (`stem_2`, `stem_3` ...). With `state` given, a set cancelled before it could
// commit is removed again and the outcome says so.
SaveOutcome SaveFileSet(const QString &folder, const QString &stem, const QVector<SaveItem> &items,
                        const SaveFaultHook &hook = {}, std::atomic<SaveState> *state = nullptr);

// The hidden temporary name of one file of a set: it carries this computer, this user and this process,
// so a later write can tell its own stale ones (of a process that was killed) from another's.
QString TemporaryFileName(const QString &extension, quint32 random, qint64 pid);
// Removes this computer's and this user's temporary files in `folder` whose process has ended; returns
// how many. Every write that succeeds does this after it.
int RemoveStaleTemporaryFiles(const QString &folder);

// The plain Russian reason for a system error number met at a step; short enough for the message window.
QString SaveFaultReason(int error, SaveStep step);
