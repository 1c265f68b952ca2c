#pragma once
// Driving dialogs as a user would: acting on a modal dialog once it is up, and tapping a list's
// item by its text.

#include <QApplication>
#include <QListWidget>
#include <QObject>
#include <QString>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace twf::test {

// Once a modal dialog of type T is up, runs `act` on it; `act` must close it.
template <typename T>
void WhenModal(std::function<void(T&)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(*dialog);
        }
    });
    timer->start();
}

// Clicks the one item with this text, as the user taps it.
inline void ClickItem(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
}

}  // namespace twf::test
