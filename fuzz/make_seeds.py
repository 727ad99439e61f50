#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into fuzz/corpus/<target>/.

The settings and workfile seeds are files as the program reads them. The word entry
and protocol targets read their input through libFuzzer's FuzzedDataProvider, which
takes byte strings from the front of the input and numbers from its back; Script
below builds such inputs step by step, so that each seed walks a meaningful path
(a whole session with the programmer, typing a serial number) for the fuzzer to vary.

Run it after changing how a target reads its input: python3 fuzz/make_seeds.py
"""

import pathlib

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"
CRLF = b"\r\n"


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


# --- settings_fuzz: start settings files --------------------------------------------

HEADER = b"ZORVAN HCS410 PROGRAMMER.     "
NAMES1 = [b"ZORVAN1", b"ManufAA1", b"ManufBB1", b"ManufCC1", b"ManufDD1"]
NAMES2 = [b"ZORVAN2", b"ManufAA2", b"ManufBB2", b"ManufCC2", b"ManufDD2"]


def settings_file(header, line2, names1, names2, workfile, end=CRLF):
    lines = [header, line2] + names1 + names2 + [workfile]
    return b"".join(line + end for line in lines)


def settings_seeds():
    default = b"010101100 001X00000000000X0000000000000000"
    write("settings_fuzz", "default", settings_file(HEADER, default, NAMES1, NAMES2, b"Newfile"))
    write("settings_fuzz", "empty", b"")
    # Out-of-range choices, a lower-case x and a blank, odd word characters.
    odd = b"0374142" + b"1x " + b"a1X?" + b"FFFF" * 7
    write("settings_fuzz", "odd-choices", settings_file(HEADER, odd, NAMES1, NAMES2, b"Cards"))
    # A short header line: its CR LF become record characters.
    write("settings_fuzz", "short-header",
          settings_file(b"SHORT", default, NAMES1, NAMES2, b"Newfile"))
    # Windows-1250 names (a, e with accents, S caron) and a workfile name over 20 characters.
    accented = [b"\xe1rv\xedzt\xfbr\xf5", b"\x8akoda", b"", b"x", b"\xff\x81\x1a"]
    write("settings_fuzz", "cp1250-names",
          settings_file(HEADER, default, accented, NAMES2, b"A-very-long-workfile-name-indeed"))
    # Lone LF and lone CR line ends, and a file that stops after its third line.
    write("settings_fuzz", "lf-lines", settings_file(HEADER, default, NAMES1, NAMES2, b"W", b"\n"))
    write("settings_fuzz", "cr-lines", settings_file(HEADER, default, NAMES1, NAMES2, b"W", b"\r"))
    write("settings_fuzz", "truncated", HEADER + CRLF + default + CRLF + b"ZORV")


# --- workfile_fuzz: workfiles -------------------------------------------------------

def record(words):
    assert len(words) == 22
    return b"".join(w.to_bytes(2, "little") for w in words) + CRLF


def card(ser0, ser1, fill=0):
    words = [fill] * 22
    words[6], words[7] = ser0, ser1
    return words


def end_marker(date=0x2C21, time=0x5A3C):
    words = [0] * 22
    words[6] = words[7] = 0xFFFF
    words[20], words[21] = date, time
    return words


def workfile_seeds():
    write("workfile_fuzz", "empty", record(end_marker()) + CRLF)
    two = record(card(0x0010, 0x0001, 0x1234)) + record(card(0x0020, 0, 0xABCD))
    write("workfile_fuzz", "two-cards", two + record(end_marker()) + CRLF)
    # Raw bytes 0D 0A and 1A inside a record are data, not line ends.
    write("workfile_fuzz", "line-end-bytes",
          record(card(0x0A0D, 0x1A0D, 0x0A0D)) + record(end_marker()) + CRLF)
    # 51 records and no end marker: the table is full.
    full = b"".join(record(card(i + 1, 0)) for i in range(51))
    write("workfile_fuzz", "full-no-marker", full + CRLF)
    # Extra bytes after a record, before its CR LF; then a file that ends too early.
    write("workfile_fuzz", "long-line",
          record(card(5, 5))[:-2] + b"junk" + CRLF + record(end_marker()) + CRLF)
    write("workfile_fuzz", "truncated", record(card(7, 7)) + record(end_marker())[:30])


# --- inputs read through FuzzedDataProvider -----------------------------------------

class Script:
    """An input for FuzzedDataProvider: byte strings from the front, numbers from the
    back (the first number taken is the input's last byte, most significant byte first)."""

    def __init__(self):
        self.front = bytearray()
        self.back = []  # bytes in the order they are taken

    def number(self, value, low, high):
        span = high - low
        offset = value - low
        assert 0 <= offset <= span
        size = 0
        while span >> (8 * size) > 0 and size < 8:
            size += 1
        self.back.extend(offset.to_bytes(size, "big") if size else b"")
        return self

    def byte_string(self, data):
        self.front.extend(data)
        return self

    def bytes(self):
        return bytes(self.front) + bytes(reversed(self.back))


# word_entry_fuzz: a field of four characters, caret, count; then steps.
FIELD_CHARS = " 0123456789ABCDEFX"
TYPICAL_KEYS = "0123456789abcdefABCDEF\bXxG "


def word_entry(text, caret, count, steps):
    s = Script()
    for c in text:
        s.number(0, 0, 1).number(FIELD_CHARS.index(c), 0, len(FIELD_CHARS) - 1)
    s.number(caret, -1, 5).number(count, 0, 4)
    for step in steps:
        if step[0] == "caret":
            s.number(0, 0, 7).number(step[1], 0, 4)
        elif step[0] == "rule":
            s.number(1, 0, 7)
        else:
            s.number(2, 0, 7).number(0, 0, 1).number(TYPICAL_KEYS.index(step[1]), 0,
                                                    len(TYPICAL_KEYS) - 1)
    return s.bytes()


def keys(text):
    return [("key", c) for c in text]


def word_entry_seeds():
    write("word_entry_fuzz", "type-serial", word_entry("    ", 4, 0, keys("12ab")))
    write("word_entry_fuzz", "type-ffff",
          word_entry("    ", 4, 0, keys("fff") + [("key", "f"), ("rule",)]))
    write("word_entry_fuzz", "backspace-and-retype",
          word_entry("1234", 4, 4, keys("\b\b") + keys("9A") + keys("\b\b\b\b\b")))
    write("word_entry_fuzz", "caret-moves",
          word_entry("001X", 4, 4, [("caret", 2)] + keys("\b7") + [("caret", 0)] + keys("5")))
    write("word_entry_fuzz", "refused-keys", word_entry("0000", 4, 4, keys("GXx 0")))


# protocol_fuzz: link operations on a device that does what the script says.
OPEN, CONFIGURE, READ, WRITE, RTS, LINES, CLOSE, EXCHANGE, DIRECT = range(9)
COMMANDS = "QLWRPDMS"
IDENTIFICATION = HEADER + bytes([0x09, 0x04, 0x25, 0x01])


def key_table_frame():
    words = [(0x1111 * (i % 15 + 1) + i) & 0xFFFF for i in range(40)]
    data = b"".join(w.to_bytes(2, "little") for w in words)
    return data + (sum(words) & 0xFFFF).to_bytes(2, "little")


REPLIES = {
    "Q": IDENTIFICATION,
    "L": key_table_frame(),
    "W": b"Y",
    "R": bytes(range(1, 15)),
    "P": b"S",
    "D": b"T",
    "M": b"I",
    "S": b"S",
}
DATA_FRAME_LENGTHS = {"P": 40, "D": 4, "M": 18, "S": 82}


class Session(Script):
    def op(self, code):
        return self.number(code, 0, 8)

    def ok(self):  # a device call that succeeds
        return self.number(0, 0, 15)

    def fail(self):
        return self.number(15, 0, 15)

    def open(self, port=2, result=0):
        return self.op(OPEN).number(port, 0, 17).number(result, 0, 2)

    def configure(self):
        return self.op(CONFIGURE).ok().ok().ok()

    def written(self, n):
        return self.ok().number(n, 0, n)

    def exchange(self, command, chunks=None):
        reply = REPLIES[command]
        self.op(EXCHANGE).number(COMMANDS.index(command), 0, 7)
        self.written(1)
        for i in range(20):
            self.number((0x0101 * i) & 0xFFFF, 0, 0xFFFF)
        if command in DATA_FRAME_LENGTHS:
            self.written(DATA_FRAME_LENGTHS[command])
        asked = len(reply)
        pos = 0
        for size in chunks or [len(reply)]:
            self.ok().number(size, 0, asked).byte_string(reply[pos:pos + size])
            pos += size
            asked -= size
        return self

    def direct(self, command, reply):
        return self.op(DIRECT).number(COMMANDS.index(command), 0, 7).byte_string(reply)


def protocol_seeds():
    session = Session().open().configure()
    for command in COMMANDS:
        session.exchange(command)
    session.op(LINES).ok().number(0, 0, 255).op(RTS).number(0, 0, 1).ok()
    session.op(CLOSE).number(1, 0, 1)
    write("protocol_fuzz", "session", session.bytes())

    chunked = Session().open(port=1).configure()
    chunked.exchange("Q", [10, 0, 20, 4]).exchange("L", [1, 40, 41]).exchange("R", [7, 7])
    write("protocol_fuzz", "chunked-replies", chunked.bytes())

    failing = Session().open(result=2).op(READ).number(5, -4, 135).op(CONFIGURE)
    failing.open(result=1).open().op(CONFIGURE).ok().fail()
    failing.op(READ).number(34, -4, 135).fail().op(WRITE).number(1, -4, 135).fail()
    failing.op(LINES).fail().op(RTS).number(1, 0, 1).fail().op(CLOSE).number(0, 0, 1)
    failing.op(LINES)
    write("protocol_fuzz", "failures", failing.bytes())

    direct = Session()
    bad_checksum = bytearray(key_table_frame())
    bad_checksum[80] ^= 1
    direct.direct("Q", IDENTIFICATION[:-1] + b"\x02").direct("L", bytes(bad_checksum))
    for command, byte in [("W", b"N"), ("P", b"\x80"), ("P", b"\x95"), ("D", b"\x80"),
                          ("M", b"E"), ("S", b"I"), ("S", b"E")]:
        direct.direct(command, byte)
    write("protocol_fuzz", "direct-replies", direct.bytes())


if __name__ == "__main__":
    settings_seeds()
    workfile_seeds()
    word_entry_seeds()
    protocol_seeds()
