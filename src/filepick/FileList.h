#pragma once
// File1 and Fillist of the pickers: the files of one folder that match a wildcard pattern, by name.
// GUI thread only.

#include <QListWidget>

class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString& folder);
    QString pattern() const { return m_pattern; }
    void setPattern(const QString& pattern);
    QStringList names() const;

signals:
    void pathChanged(const QString& folder);

private:
    void fill();

    QString m_path;
    QString m_pattern;
};
