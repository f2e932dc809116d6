/*
 * Builds a row of widgets that drives the text search of one web page. Typing, Enter and the arrow
 * buttons all end in FindNext, which hands the text to the page and does not wait; the count comes
 * back later through findTextFinished, which fills lblMatches. The bar starts hidden, and the page
 * is used without a check, so it has to outlive the bar's use.
 */
#include "webbrowser/FindBar.h"

#include <QHBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>

namespace webbrowser {

namespace {

QToolButton* barButton(QWidget* parent, const char* name, const char* text, const char* tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(QLatin1String(text));
    button->setToolTip(QLatin1String(tip));
    button->setAutoRaise(true);
    return button;
}

} // namespace

FindBar::FindBar(QWebEnginePage* page, QWidget* parent) : QWidget(parent), m_page(page)
{
    setObjectName(QStringLiteral("FindBar"));
    // Its own background, so that it reads the same over any window.
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(new QLabel(QStringLiteral("Find:"), this));
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setClearButtonEnabled(true);
    layout->addWidget(txtFind, 1);
    QToolButton* previous = barButton(this, "cmdFindPrevious", "<", " Previous ");
    QToolButton* next = barButton(this, "cmdFindNext", ">", " Next ");
    QToolButton* close = barButton(this, "cmdFindClose", "x", " Close ");
    lblMatches = new QLabel(this);
    lblMatches->setObjectName(QStringLiteral("lblMatches"));
    // Reserves room for the count, so that the field does not change width as short results come
    // and go.
    lblMatches->setMinimumWidth(90);
    for (QWidget* w : {static_cast<QWidget*>(previous), static_cast<QWidget*>(next),
                       static_cast<QWidget*>(lblMatches), static_cast<QWidget*>(close)})
        layout->addWidget(w);

    connect(txtFind, &QLineEdit::textChanged, this, [this] { FindNext(); });
    // The modifiers are read when Enter arrives: Shift held makes the argument true, which
    // searches backward.
    connect(txtFind, &QLineEdit::returnPressed, this,
            [this] { FindNext(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier); });
    connect(previous, &QToolButton::clicked, this, [this] { FindNext(true); });
    connect(next, &QToolButton::clicked, this, [this] { FindNext(); });
    connect(close, &QToolButton::clicked, this, &FindBar::Close);
    // An answer can arrive after the bar was closed or the field emptied; the first test keeps it
    // from writing a stale count.
    connect(m_page, &QWebEnginePage::findTextFinished, this, [this](const QWebEngineFindTextResult& result) {
        if (isHidden() || txtFind->text().isEmpty())
            lblMatches->clear();
        else if (result.numberOfMatches() == 0)
            lblMatches->setText(QStringLiteral("Not found"));
        else
            lblMatches->setText(
                QStringLiteral("%1 of %2").arg(result.activeMatch()).arg(result.numberOfMatches()));
    });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape is taken only while the focus is in the bar or its children, so the page keeps its
    // own Escape.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &FindBar::Close);
    hide();
}

// The last text is still in the field and gets selected, so typing replaces it. Showing it starts
// no search, since the text does not change.
void FindBar::Open()
{
    show();
    txtFind->setFocus();
    txtFind->selectAll();
}

void FindBar::Close()
{
    m_page->findText(QString()); // clears the highlight
    lblMatches->clear();
    hide();
}

// An empty field passes an empty text, which removes the highlight just as Close does.
void FindBar::FindNext(bool backward)
{
    m_page->findText(txtFind->text(), backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags());
}

} // namespace webbrowser
