#!/usr/bin/env python3
"""Writes the fuzz target's seed corpus into tests/fuzz/corpus/ (run from anywhere).

Each seed is a small session in the fuzz target's input language (see
session_fuzzer.cpp): a first byte that lays out the sets folder, then steps,
each an operation byte and its arguments. The seeds start the plug-in as a
host does and then reach every sub-command, the save-as dialog with names
that must be refused, and the host's refusals, so that fuzzing starts from
sessions that go deep.

A refusal names its function as records and plans do ("memory.Alloc"), never
by a place in a list, so a seed keeps its meaning when the interface gains a
function. The names are checked against hostkit/table_functions.h, the one
list of the table's functions: each must be one that any host may refuse.
"""
import os
import re
import shutil

INIT, START, END, ACTION, MESSAGE, MENU, PICK, TYPE, OK, CANCEL, CLOSE, ANSWER, CHOOSE, FAULT, CLEAR, FILES = range(16)
HERE = os.path.dirname(os.path.abspath(__file__))


def functions_any_host_may_refuse():
    with open(os.path.join(HERE, "..", "..", "tools", "hostkit", "table_functions.h")) as header:
        lines = re.findall(r"X\((\w+), (\w+), \w+, kAnyHost\)", header.read())
    return {f"{table}.{function}" for table, function in lines}


REFUSABLE = functions_any_host_may_refuse()
NAMED = [0, 999, 1000, 1001, 1002, 1003, 1004, 1005, 1999, 2000, 1006]
RESTORE = 1006


def launch(layout=0):
    return bytes([layout, INIT, MESSAGE, 0, START, MESSAGE, 1])


def pick(entry):
    return bytes([PICK, 0, NAMED.index(entry)])


def listed(k):
    return bytes([PICK, 1, k])


def typed(name):
    if len(name) > 249:
        raise ValueError("long names are written with long_name()")
    return bytes([TYPE, len(name)]) + name


def long_name(thousands, byte):
    return bytes([TYPE, 249 + thousands, byte])


def fault(function, n=1, every_later=False):
    if function not in REFUSABLE:
        raise ValueError(f"{function} is no function that any host may refuse")
    name = function.encode()
    return bytes([FAULT, len(name)]) + name + bytes([((n - 1) << 1) | int(every_later)])


def save_as(name, *then):
    return bytes([MENU]) + typed(name) + bytes([OK]) + b"".join(then) + pick(1000) + bytes([MENU])


SEEDS = {
    "launch": launch(),
    "launch_menu_end": launch() + bytes([MENU, END]),
    "every_named_entry": launch() + b"".join(bytes([MENU]) + pick(e) for e in NAMED) + bytes([MENU]),
    "listed_sets": launch(0x06) + bytes([MENU]) + listed(0) + bytes([MENU]) + listed(3) + listed(15),
    "far_and_negative_ids": launch() + bytes([MENU, PICK, 2, 0x7F, 0xFF, 0xFF, 0xFF, PICK, 3, 0, 0, 0, 1,
                                              PICK, 4, PICK, 12, PICK, 5, 0x80, 0, 0, 0]),
    "save_new": launch() + save_as(b"gamma"),
    "save_empty_then_cancel": launch() + bytes([MENU]) + typed(b"") + bytes([OK, CANCEL]) + pick(1000),
    "save_slash": launch() + save_as(b"a/b"),
    "save_backslash": launch() + save_as(b"..\\outside"),
    "save_drive": launch() + save_as(b"C:evil"),
    "save_dot": launch() + save_as(b"."),
    "save_dotdot": launch() + save_as(b".."),
    "save_climb": launch() + save_as(b"../../escape"),
    "save_300": launch() + bytes([MENU]) + typed(b"n" * 249) + bytes([OK]) + pick(1000),
    "save_5000": launch() + bytes([MENU]) + long_name(5, ord("x")) + bytes([OK]) + pick(1000),
    "save_control": launch() + save_as(b"tab\there\nnew\x01\x7f"),
    "save_not_utf8": launch() + save_as(b"\xff\xfe\xc3("),
    "save_nul": launch() + save_as(b"ok\x00/../../x"),
    "many_refused_oks": launch() + bytes([OK] * 40) + pick(1000) + bytes([MENU]),
    "save_spaces": launch() + save_as(b"  spaced  "),
    "save_hidden": launch() + save_as(b".hidden"),
    "save_windows_names": launch() + bytes([MENU]) + b"".join(typed(n) + bytes([OK]) for n in (
        b"CON", b"nul.txt", b"Com1", b"a:b", b"a?b", b"a*b", b"a|b")) + bytes([CANCEL]) + pick(1000),
    "save_check_mark": launch() + save_as(b"ga&c&") + save_as(b"ga&c&.shortcut") + save_as(b"gamma") +
                       listed(0),
    "save_dotted": launch() + save_as(b"Rig v1.2") + save_as(b"Rig v1.3") + listed(0) + listed(1),
    "save_startup_yes": launch(1) + save_as(b"startup", bytes([ANSWER, 1])),
    "save_standard_no_then_yes": launch() + bytes([MENU]) + typed(b"standard") + bytes([OK, ANSWER, 0]) +
                                 bytes([OK, ANSWER, 1]) + pick(1000) + bytes([MENU]),
    "overwrite_listed": launch() + save_as(b"alpha", bytes([ANSWER, 1])) + listed(0),
    "store_startup_yes_no": launch(1) + bytes([ANSWER, 1]) + pick(1002) + bytes([ANSWER, 0]) + pick(1002) +
                            bytes([MENU]),
    "load_from_files": launch() + b"".join(bytes([CHOOSE, c]) + pick(1001) for c in range(7)) + bytes([MENU]),
    "restart": launch() + bytes([MENU]) + listed(1) + bytes([END]) + launch()[1:] + bytes([MENU]),
    "double_start": bytes([0, INIT, INIT, MESSAGE, 0, MESSAGE, 0, START, END, MENU, START, END]),
    "other_actions": bytes([0]) + b"".join(bytes([ACTION, a]) for a in range(8)) + launch()[1:] +
                     b"".join(bytes([ACTION, a]) for a in range(8)) + bytes([MESSAGE, 255, 0, 0, 0, 7]),
    "no_memory_for_path": bytes([0]) + fault("memory.Alloc") + launch()[1:] + bytes([MENU]),
    "no_memory_for_command": bytes([0]) + fault("memory.Alloc", 2) + launch()[1:] + bytes([MENU]),
    "no_memory_for_list": launch(0x46) + fault("memory.Alloc", 2, True) + bytes([MENU]) + listed(1) +
                          bytes([CLEAR, MENU]),
    "no_iterator": launch() + bytes([MENU]) + fault("browser.Create") + bytes([MENU]) + listed(0),
    "no_paths": launch() + fault("path.CreateFromString", 1, True) + save_as(b"gamma"),
    "no_names_for_rescan": launch(1) + fault("path.CreateFromText", 1, True) + bytes([MENU]) + listed(0) +
                           bytes([CLEAR, MENU]),
    "no_texts": launch() + fault("string.CreateFromText", 3, True) + bytes([MENU, ANSWER, 1]) + pick(1002),
    "save_refused": launch() + fault("shortcut.SaveSet", 1, True) + save_as(b"gamma") + pick(1002),
    "load_refused": launch() + fault("shortcut.LoadSet", 1, True) + bytes([MENU]) + listed(0) + pick(1004) +
                    bytes([MESSAGE, 1]),
    "no_dialog": launch() + fault("dialog.Create") + save_as(b"gamma") + fault("dialog.OpenModal") +
                 save_as(b"delta"),
    "no_close": launch() + fault("dialog.RequestClose", 1, True) + save_as(b"gamma"),
    "no_boxes": launch(1) + fault("message.Show", 1, True) + bytes([ANSWER, 1]) + pick(1002) +
                save_as(b"alpha", bytes([ANSWER, 1])),
    "no_user_folder": bytes([0]) + fault("file.GetFolder", 3) + launch()[1:] + bytes([MENU]) + pick(1002),
    "sets_change": launch() + bytes([MENU, FILES, 0, FILES, 9, MENU]) + listed(0) + bytes([FILES, 2]) +
                   pick(1003) + bytes([FILES, 3]) + pick(1004) + bytes([FILES, 4, MENU]),
    # Previous versions: kept before every write over a set, restored (the
    # question answered yes and no, twice in a row), offered after a failed
    # load, and the copies and loads refused along the way.
    "keep_and_restore": launch(1) + save_as(b"alpha", bytes([ANSWER, 1])) + bytes([ANSWER, 1]) + pick(RESTORE) +
                        bytes([MENU, ANSWER, 1]) + pick(RESTORE) + bytes([MENU, ANSWER, 0]) + pick(RESTORE) +
                        bytes([MENU]),
    "keep_reserved_sets": launch(1) + bytes([ANSWER, 1]) + pick(1002) + bytes([MENU, ANSWER, 1]) + pick(RESTORE) +
                          save_as(b"standard", bytes([ANSWER, 1])) + bytes([ANSWER, 1]) + pick(RESTORE) +
                          save_as(b"startup", bytes([ANSWER, 1])) + bytes([ANSWER, 1]) + pick(RESTORE) +
                          bytes([MENU]),
    "restore_laid_out": launch(0x80) + bytes([MENU]) + listed(0) + bytes([MENU, ANSWER, 1]) + pick(RESTORE) +
                        pick(1004) + bytes([MENU, ANSWER, 1]) + pick(RESTORE) + bytes([MENU]),
    "restore_without_previous": launch() + bytes([MENU, ANSWER, 1]) + pick(RESTORE) + listed(1) +
                                bytes([ANSWER, 1]) + pick(RESTORE),
    "broken_offers_previous": launch(0x88) + bytes([MENU, ANSWER, 1]) + listed(2) + bytes([ANSWER, 0]) +
                              listed(2) + bytes([MENU, ANSWER, 1]) + pick(RESTORE) + bytes([MENU]) + listed(2),
    "broken_without_previous": launch(0x08) + bytes([MENU, ANSWER, 1]) + listed(2) + bytes([MENU]),
    "keep_refused": launch(1) + fault("file.CopyFile", 1, True) + save_as(b"alpha", bytes([ANSWER, 1])) +
                    bytes([ANSWER, 1]) + pick(1002) + bytes([MENU]),
    "restore_copies_refused": launch(0x80)[:1] + b"".join(
        launch()[1:] + bytes([MENU]) + listed(0) + fault("file.CopyFile", n) + bytes([ANSWER, 1]) + pick(RESTORE) +
        bytes([MENU, ANSWER, 1]) + pick(RESTORE) + bytes([END]) for n in (1, 2, 3)),
    "restore_load_refused": launch(0x80) + bytes([MENU]) + listed(0) + fault("shortcut.LoadSet", 1, True) +
                            bytes([ANSWER, 1]) + pick(RESTORE) + pick(1004) + bytes([ANSWER, 1, MENU]),
    "odd_folder": launch(0x7E) + bytes([MENU]) + fault("browser.IsHidden", 1, True) +
                  fault("browser.IsFolder", 1, True) + bytes([MENU]) + listed(0) + listed(1) + listed(4),
}


def main():
    folder = os.path.join(HERE, "corpus")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name, data in SEEDS.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)
    print(f"{len(SEEDS)} seeds in {folder}")


if __name__ == "__main__":
    main()
