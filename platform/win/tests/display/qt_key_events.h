#pragma once
// Key and mouse events as the display hands them to Qt.
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

// Qt's entry for a key event from the display (the one its test library uses).
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorep = false, ushort count = 1);
// Qt's entry for a mouse event from the display.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
