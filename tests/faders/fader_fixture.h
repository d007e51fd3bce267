#pragma once

#include "tests/panel/panel_fixture.h"

#include "forms/number_text.h"
#include "link/command_kinds.h"
#include "panel/mouse_wheel.h"
#include "panel/panel_window.h"
#include "panel/panel_window_procedure.h"

#include <QByteArray>
#include <QList>

#include <memory>

// The design geometry the fader tables are written against.
inline constexpr float InY1 = 1680, InY2 = 3720, InBarTop = 1440;
inline constexpr float OutY1 = 5880, OutY2 = 7800, OutBarTop = 5520;
inline constexpr float HalfKnob = 285;

// The centre of a knob where it stands now, in PicPanel's twips.
inline QPointF KnobCentre(const FrmMatrix &w, int index)
{
    const PictureBox &knob = w.PicFSlider(index);
    return {knob.Left() + knob.Width() / 2, knob.Top() + knob.Height() / 2};
}

// A left press on the knob's centre, which begins its drag; returns the point pressed.
inline QPointF PressKnob(FrmMatrix &w, int index)
{
    const QPointF centre = KnobCentre(w, index);
    w.BeginFaderDrag(1, 0, float(centre.x()), float(centre.y()));
    return centre;
}

// The level command a fader sends, as the peer receives it, when nothing but level commands
// has been sent since the greeting.
inline QByteArray LevelFrame(int index, const char *levelBytes)
{
    const char code = char(index < 8 ? CodeInLevel : CodeOutput);
    return Hex("5C BE 08 11 01 00 00 00") + code + Hex("00 01 00") + char(index % 8) + '\0' +
           Hex(levelBytes) + Hex("00 00 00");
}

// A shown window linked to a recording peer on 127.0.0.1. The peer has had the greeting, so
// the next frame it receives is the test's own.
class LinkedWindow
{
public:
    LinkedWindow() : Window(std::make_unique<FrmMatrix>(Peer.Settings()))
    {
        Window->Show();
        Greeted = Peer.NextFrame().left(2) == Hex("5C BF");
    }

    // Every frame sent since the last call. A greeting sent now marks the end, so that no
    // wait for silence is needed: what arrives before it is all there is.
    QList<QByteArray> FramesSent()
    {
        FillGreeting(Module1::CommandRecord);
        Window->CopydatatoComm1();
        QList<QByteArray> frames;
        for (;;) {
            const QByteArray frame = Peer.NextFrame();
            if (frame.isEmpty() || frame.startsWith(Hex("5C BF")))
                return frames;
            frames.append(frame);
        }
    }

    PeerDevice Peer;
    std::unique_ptr<FrmMatrix> Window;
    bool Greeted = false;
};
