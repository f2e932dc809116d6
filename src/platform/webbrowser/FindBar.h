#pragma once
// The web browser's find bar: finds text on the page as it is typed, Enter for the next match,
// Shift+Enter for the previous, Escape closes it and clears the highlight. GUI thread.

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;
class QWebEnginePage;

namespace webbrowser {

class FindBar : public QWidget {
    Q_OBJECT
public:
    FindBar(QWebEnginePage* page, QWidget* parent);

    void Open();
    void Close();
    void FindNext(bool backward = false);

    QLineEdit* txtFind = nullptr;
    QLabel* lblMatches = nullptr; // "3 of 7", "Not found"

private:
    QWebEnginePage* m_page;
};

} // namespace webbrowser
