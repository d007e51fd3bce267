#pragma once

#include <QHostAddress>
#include <QtGlobal>

// How the device is run: where it listens and the ways it misbehaves for tests.
struct DeviceOptions
{
    QHostAddress Address{QHostAddress::LocalHost};
    quint16 Port = 9333;
    bool Silent = false;               // never reply
    bool CloseAfterGreeting = false;   // close instead of answering the greeting
    bool CloseMidFrame = false;        // send only the start of the state frame, then close
    bool CloseAfterStateFrame = false; // send the state frame whole, then close
    qint64 Chunk = 0;                  // bytes per write, 0 for whole replies
    qint64 JunkPrefix = 0;             // junk bytes sent right before every state frame
    qint64 Flood = 0;                  // junk bytes sent right after accepting
    bool Quiet = false;                // print only the listening line
};
