/*
 * Uses one single-shot timer to hold back loading, so that a double click can still turn it into a
 * request to edit.
 */
#include "collection/list_click_gesture.h"

ListClickGesture::ListClickGesture(QObject *parent)
    : QObject(parent)
{
    m_loadTimer.setSingleShot(true);
    m_loadTimer.setInterval(loadDelayMs);
    connect(&m_loadTimer, &QTimer::timeout, this, &ListClickGesture::loadDue);
}

void ListClickGesture::press(bool onItem, Qt::KeyboardModifiers modifiers)
{
    const bool extendsSelection = modifiers & (Qt::ControlModifier | Qt::ShiftModifier);
    if (onItem && !extendsSelection)
        m_loadTimer.start();
}

void ListClickGesture::doubleClick()
{
    m_loadTimer.stop();
    emit editRequested();
}

void ListClickGesture::requestLoad()
{
    // Starting a running timer restarts it, so repeated requests within 150 ms lead to one load.
    m_loadTimer.start();
}

void ListClickGesture::cancel()
{
    m_loadTimer.stop();
}

bool ListClickGesture::isLoadPending() const
{
    return m_loadTimer.isActive();
}
