// Window tests open windows that belong to no parent; each test case deletes what it left
// open, so that the next one starts from an empty screen.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

inline void DeleteTopLevelWindows()
{
    QList<QPointer<QWidget>> left;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->parent())
            left.append(w);
    }
    qDeleteAll(left);
}
