"""A template left empty, picked while the real voice runs: it is refused
with its message, and the program goes on; closing the main window then
ends the program at once. Once with a private speech-dispatcher whose output
module writes what it is asked to say into a file, once with one that takes
the connection and never answers.

Usage: tst_voiceend.py <Fablotin program> [real|silent]
"""

import os
import shutil
import socket
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
from desktop import MAIN_CAPTION, TEMPLATE, find, press  # noqa: E402

SD_GENERIC = "/usr/lib/speech-dispatcher-modules/sd_generic"
# Generous: the end is immediate; more than this is a hang.
END_TIMEOUT = 5.0


def private_folders(session):
    base = os.path.join(session.folder, "voix")
    folders = {name: os.path.join(base, name) for name in ("conf", "run", "home", "xdg", "cache", "log")}
    for folder in folders.values():
        os.makedirs(folder, 0o700, exist_ok=True)
    os.makedirs(os.path.join(folders["conf"], "modules"), exist_ok=True)
    return base, folders


def speech_env(folders):
    return {"HOME": folders["home"], "XDG_RUNTIME_DIR": folders["run"], "XDG_CONFIG_HOME": folders["xdg"],
            "XDG_CACHE_HOME": folders["cache"],
            "SPEECHD_ADDRESS": "unix_socket:" + os.path.join(folders["run"], "speechd.sock")}


def real_voice(session):
    """A private speech-dispatcher; returns the program's environment and
    what it has heard so far."""
    base, folders = private_folders(session)
    heard = os.path.join(base, "heard.txt")
    with open(os.path.join(folders["conf"], "speechd.conf"), "w") as conf:
        conf.write('CommunicationMethod "unix_socket"\nDefaultModule capture\nDefaultLanguage "fr"\n'
                   'AudioOutputMethod "libao"\nAddModule "capture" "sd_generic" "capture.conf"\n')
    with open(os.path.join(folders["conf"], "modules", "capture.conf"), "w") as conf:
        conf.write(f"GenericExecuteSynth \"printf '%s\\\\n' \\'$DATA\\' >> {heard}\"\n"
                   'GenericDelimiters "~"\nGenericLanguage "fr" "fr" "utf-8"\nAddVoice "fr" "MALE1" "fr"\n')
    with open(os.path.join(folders["home"], ".libao"), "w") as conf:
        conf.write("default_driver=null\n")
    env = speech_env(folders)
    socket_path = os.path.join(folders["run"], "speechd.sock")
    with session._log("speechd.log") as log:
        session._spawn(["speech-dispatcher", "--run-single", "-C", folders["conf"], "-S", socket_path,
                        "-t", "0", "-L", folders["log"]], env=dict(session.env, **env), stdout=log, stderr=log)
    desktop.wait_for("speech-dispatcher's socket", lambda: os.path.exists(socket_path))

    def what_was_heard():
        try:
            with open(heard, encoding="utf-8") as f:
                return f.read()
        except OSError:
            return ""
    return env, what_was_heard


def silent_voice(session):
    """A speech-dispatcher that takes the connection and never answers."""
    _, folders = private_folders(session)
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(os.path.join(folders["run"], "speechd.sock"))
    listener.listen(8)
    clients = []

    def accept():
        while True:
            try:
                clients.append(listener.accept()[0])
            except OSError:
                return
    threading.Thread(target=accept, daemon=True).start()
    session.silent = (listener, clients)
    return speech_env(folders), lambda: ""


def key(session, wid, *keys):
    """Presses keys once the window has the keyboard."""
    def focused():
        subprocess.run(["xdotool", "windowactivate", wid], env=session.env, check=False, capture_output=True)
        focus = subprocess.run(["xdotool", "getwindowfocus"], env=session.env, capture_output=True,
                               text=True, check=False).stdout.strip()
        return focus.isdigit() and int(focus) == int(wid, 16)
    session.wait_for(f"the keyboard in {wid}", focused)
    time.sleep(0.5)
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], env=session.env, check=True)


def modal_box(session):
    """The message box: a window captioned as the main window, but modal."""
    import re
    for wid in re.findall(r"0x[0-9a-f]+", session.xprop("-root", "_NET_CLIENT_LIST")):
        if '"Fablotin"' in session.xprop("-id", wid, "_NET_WM_NAME") \
                and "_NET_WM_STATE_MODAL" in session.xprop("-id", wid, "_NET_WM_STATE"):
            return wid
    return None


def scenario(voice):
    def test(session, checks):
        env, heard = voice(session)
        session.start_program(sys.argv[1], {"conte.txt": TEMPLATE, "vide.txt": b""}, env)
        main = session.window(MAIN_CAPTION, timeout=desktop.START_TIMEOUT)
        # The splash window has gone, and the voice's thread is at work: with
        # the silent server it waits for an answer that never comes.
        time.sleep(3)
        # The template list has the keyboard: down to the empty template, the last.
        key(session, main, "End")
        box = session.wait_for("the empty template's message", lambda: modal_box(session))
        key(session, box, "Return")
        session.wait_for("the message answered", lambda: modal_box(session) is None)

        # The program goes on: the other template, its question read aloud.
        # A list with no current row takes the first key to make one: Home,
        # then Space where it did not select the template yet.
        window = session.accessible_window(MAIN_CAPTION, "Question suivante")
        key(session, main, "Home")
        try:
            session.wait_for("the first question", lambda: find(window, "label", "Question 1 sur 3"), 2.0)
        except AssertionError:
            key(session, main, "space")
            session.wait_for("the first question", lambda: find(window, "label", "Question 1 sur 3"))
        key(session, main, "F5")
        if voice is real_voice:
            session.wait_for("the question heard", lambda: "Qui est le héros ?" in heard())

        key(session, main, "alt+F4")
        started = time.monotonic()
        try:
            status = session.app.wait(END_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the program still runs {END_TIMEOUT} s after its window closed")
        session.app = None  # ended, as it should
        checks.equal("the program's exit status", status, 0)
        print(f"ended {time.monotonic() - started:.2f} s after its window closed")
    return test


def main():
    desktop.skip_unless_installed()
    missing = [tool for tool in ("xdotool", "speech-dispatcher") if shutil.which(tool) is None]
    if missing or not os.path.exists(SD_GENERIC):
        print("SKIP: not installed: " + ", ".join(missing or [SD_GENERIC]))
        sys.exit(desktop.SKIP)
    voices = {"real": real_voice, "silent": silent_voice}
    if len(sys.argv) > 2:
        sys.exit(desktop.run(scenario(voices[sys.argv[2]])))
    # Each voice on a desktop of its own, in a process of its own: the
    # accessibility library keeps its first bus for good.
    status = 0
    for name in voices:
        print(f"--- {name} voice ---", flush=True)
        status = status or subprocess.run([sys.executable, __file__, sys.argv[1], name]).returncode
    sys.exit(status)


if __name__ == "__main__":
    main()
