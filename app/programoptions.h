// SPDX-License-Identifier: GPL-3.0-or-later
// What the program is told when it starts: its command line and its settings file. Settings are INI
// files read from the whole computer's place (/etc/xdg/lab2/lab2.conf, or each folder of
// XDG_CONFIG_DIRS) and the user's (~/.config/lab2/lab2.conf, or under XDG_CONFIG_HOME); the user's
// file wins. Without a reports folder from either, the program writes no file.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class ProgramOptions
{
public:
    // Keys of the settings file.
    static constexpr const char *kReportsFolderKey = "Reports/Folder";
    static constexpr const char *kAskNameKey = "Reports/AskName";

    // Reads the arguments left after Qt has taken its own (-platform ...), the program's name first.
    // False with a message for the terminal on an unknown option or a missing value.
    bool parseCommandLine(const QStringList &arguments, QString *error);
    // Reads the settings files; the command line, once parsed, still wins where it says something.
    void readSettings();

    bool helpRequested() const { return help_; }
    bool versionRequested() const { return version_; }
    const std::optional<QString> &classTableFolder() const { return classTable_; }
    // With the class table: where it is written, which class, from which day on (empty when not given).
    QString outputFolder() const { return output_.value_or(QString()); }
    QString schoolClass() const { return schoolClass_.value_or(QString()); }
    QDate since() const;
    // The folder run reports go into, empty when reports are off.
    QString reportsFolder() const { return resultsDir_ ? *resultsDir_ : settingsFolder_; }
    // Whether the pupil types a name and class before each run (Reports/AskName, true unless "false").
    bool askName() const { return askName_; }

    // The settings files in the order they are read: the user's first, then the computer's.
    static QStringList SettingsFiles();
    // True for a settings file to read: a regular file (also through a symbolic link). A FIFO or a
    // device would hold up the start, a folder is no file.
    static bool IsSettingsFile(const QString &file);
    // One line (Russian) for each settings file that is there but is no regular file, and so unread.
    static QStringList SettingsFileProblems();
    // A value from the settings files: the first file that has the key decides.
    static std::optional<QString> SettingsValue(const QString &key);

    static QString UsageText();
    static QString VersionText();

    // What the arguments (the program's name first) ask before anything else: --help or --version,
    // which are answered without a display.
    enum class Question { None, Help, Version };
    static Question AskedFirst(const QStringList &arguments);

private:
    std::optional<QString> resultsDir_;
    std::optional<QString> classTable_;
    std::optional<QString> output_, schoolClass_, since_;
    QString settingsFolder_;
    bool askName_ = true;
    bool help_ = false;
    bool version_ = false;
};
