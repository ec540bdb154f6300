#!/usr/bin/python3
"""A drag source of the XDND protocol (version 5), as a file manager is one:
drops a text/uri-list onto a point of the screen and tells whether the
target took it.

    xdnd_drop.py X Y URI [URI ...]

Prints "accepted" or "refused" (the target's status for the position) and,
when it was accepted, "finished" once the target ended the drop. Exits 0
when the exchange ran to its end, 1 on a time-out."""

import sys
import time

from Xlib import X, Xatom, display, protocol

TIMEOUT = 10.0


def main():
    x, y = int(sys.argv[1]), int(sys.argv[2])
    uris = sys.argv[3:]
    d = display.Display()
    screen = d.screen()
    root = screen.root
    atom = lambda name: d.intern_atom(name)
    xdnd_aware, xdnd_selection = atom("XdndAware"), atom("XdndSelection")
    enter, position, status = atom("XdndEnter"), atom("XdndPosition"), atom("XdndStatus")
    drop, finished, leave = atom("XdndDrop"), atom("XdndFinished"), atom("XdndLeave")
    copy, uri_list = atom("XdndActionCopy"), atom("text/uri-list")

    # The source: an unmapped window that owns the drag's selection.
    source = root.create_window(0, 0, 1, 1, 0, screen.root_depth, event_mask=X.PropertyChangeMask)
    source.set_selection_owner(xdnd_selection, X.CurrentTime)

    # The target: the deepest window under the point that is XDND aware.
    target = None
    window = root
    while window is not None:
        if window.get_full_property(xdnd_aware, Xatom.ATOM):
            target = window
        child = window.translate_coords(root, x, y).child
        window = child if child and getattr(child, "id", 0) else None
    if target is None:
        print("no target")
        return 1

    def send(kind, data):
        event = protocol.event.ClientMessage(window=target, client_type=kind, data=(32, data))
        target.send_event(event, event_mask=0)
        d.flush()

    def next_event(accept):
        deadline = time.time() + TIMEOUT
        while time.time() < deadline:
            while d.pending_events():
                event = d.next_event()
                if event.type == X.SelectionRequest:
                    answer(event)
                elif accept(event):
                    return event
            time.sleep(0.01)
        return None

    def answer(request):
        # The target reads the list in the form it asked for.
        data = ("\r\n".join(uris) + "\r\n").encode()
        if request.target == uri_list:
            request.requestor.change_property(request.property, request.target, 8, data)
            prop = request.property
        else:
            prop = X.NONE
        notify = protocol.event.SelectionNotify(time=request.time, requestor=request.requestor,
                                                selection=request.selection, target=request.target, property=prop)
        request.requestor.send_event(notify)
        d.flush()

    client = lambda kind: (lambda e: e.type == X.ClientMessage and e.client_type == kind)
    send(enter, [source.id, 5 << 24, uri_list, 0, 0])
    send(position, [source.id, 0, (x << 16) | y, X.CurrentTime, copy])
    reply = next_event(client(status))
    if reply is None:
        print("no status")
        return 1
    if not reply.data[1][1] & 1:
        print("refused")
        send(leave, [source.id, 0, 0, 0, 0])
        return 0
    print("accepted")
    send(drop, [source.id, 0, X.CurrentTime, 0, 0])
    if next_event(client(finished)) is None:
        print("not finished")
        return 1
    print("finished")
    return 0


if __name__ == "__main__":
    sys.exit(main())
