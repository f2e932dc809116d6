#pragma once
// Helpers for driving the picker windows in tests: finding controls by design name, showing a window
// the way its opener does (without blocking), and recording the messages it shows.

#include "filepick/FilePicker.h"
#include "filepick/PickerHooks.h"

#include "app/Wait.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QListWidget>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace pickertest {

template <typename T = QWidget> T* Control(const QWidget* window, const QString& name)
{
    T* control = window->findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name.toStdString();
    return control;
}

inline QStringList Items(const QWidget* window, const QString& listName)
{
    QStringList items;
    if (const auto* list = Control<QListWidget>(window, listName))
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
    return items;
}

inline void SetBoxes(const QWidget* window, const std::vector<int>& on)
{
    for (int i = 0; i < 27; ++i)
        Control<QCheckBox>(window, QStringLiteral("chkFilter(%1)").arg(i))
            ->setChecked(std::find(on.begin(), on.end(), i) != on.end());
}

inline bool WaitIdle(const FilePicker& picker)
{
    return app::WaitUntil([&] { return !picker.isBusy(); }, 10000);
}

inline void Select(QWidget* window, const QString& listName, int row)
{
    auto* list = Control<QListWidget>(window, listName);
    list->setCurrentRow(row);
}

struct Message {
    QString text;
    QString title;
    filepick::MessageIcon icon;
};

// Records the pickers' messages and protected-file notices while it lives.
struct MessageRecorder {
    std::vector<Message> messages;
    int notices = 0;

    MessageRecorder()
    {
        filepick::ShowPickerMessage = [this](QWidget*, const QString& t, const QString& c, filepick::MessageIcon i) {
            messages.push_back({t, c, i});
        };
        filepick::ShowProtectedNotice = [this](QWidget*) { ++notices; };
    }
    ~MessageRecorder()
    {
        filepick::ShowPickerMessage = nullptr;
        filepick::ShowProtectedNotice = nullptr;
    }
};

} // namespace pickertest
