"""Receivers of light packets inside a network namespace made by the caller
(`unshare --net`): a veth pair between HERE_IP and RECEIVER_IP, the Open
Lighting Architecture daemon run as nobody with its E1.31 and Art-Net inputs,
its universes read back over HTTP, and a watcher of one sACN multicast group.
Shared by the command's receiver test and the program's journey."""
import json
import os
import shutil
import socket
import subprocess
import sys
import threading
import time
import urllib.request

HERE_IP, RECEIVER_IP = "10.77.0.1", "10.77.0.2"
TOOLS = ("olad", "ola_patch", "ola_dev_info", "oscdump", "unshare", "setpriv", "ip")


def missing_receivers():
    """What keeps the receivers from running here, in words (empty: nothing)."""
    missing = [t for t in TOOLS if not shutil.which(t)]
    if os.geteuid() != 0:
        missing.append("root (to make a network namespace)")
    return missing


def in_own_namespace(script, *args):
    """Runs the script again, with its arguments and --inside, in a network
    namespace of its own; never returns."""
    os.execvp("unshare", ["unshare", "--net", sys.executable, os.path.abspath(script), *args, "--inside"])


def sh(*args):
    subprocess.run(args, check=True)


def make_network():
    sh("ip", "link", "set", "lo", "up")
    sh("ip", "link", "add", "vl0", "type", "veth", "peer", "name", "vl1")
    sh("ip", "addr", "add", HERE_IP + "/24", "dev", "vl0")
    sh("ip", "addr", "add", RECEIVER_IP + "/24", "dev", "vl1")
    sh("ip", "link", "set", "vl0", "up")
    sh("ip", "link", "set", "vl1", "up")
    # sACN's multicast groups go out on the namespace's own link.
    sh("ip", "route", "add", "239.0.0.0/8", "dev", "vl0")


def start_olad(folder):
    conf = os.path.join(folder, "ola")
    os.makedirs(conf)
    for plugin in ("e131", "artnet"):
        with open(os.path.join(conf, f"ola-{plugin}.conf"), "w") as f:
            f.write(f"enabled = true\nip = {RECEIVER_IP}\n")
    # Only the two receivers under test: the others would only slow the start.
    for plugin in ("dummy", "espnet", "kinet", "opendmx", "osc", "pathport", "sandnet", "shownet", "stageprofi",
                   "usbdmx", "usbserial", "ftdidmx", "spi", "karate", "milinst", "renard", "uartdmx",
                   "openpixelcontrol", "gpio", "dmx4linux", "nanoleaf"):
        with open(os.path.join(conf, f"ola-{plugin}.conf"), "w") as f:
            f.write("enabled = false\n")
    os.chown(folder, 65534, 65534)
    for name in [conf] + [os.path.join(conf, n) for n in os.listdir(conf)]:
        os.chown(name, 65534, 65534)
    log = open(os.path.join(folder, "olad.log"), "w")
    olad = subprocess.Popen(["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "olad", "-c", conf,
                             "-l", "3", "--no-register-with-dns-sd"], stdout=log, stderr=subprocess.STDOUT,
                            env=dict(os.environ, HOME=folder))
    for _ in range(100):
        try:
            urllib.request.urlopen("http://127.0.0.1:9090/get_dmx?u=1", timeout=1).read()
            return olad
        except OSError:
            time.sleep(0.1)
    raise RuntimeError("olad did not start")


def devices():
    text = subprocess.run(["ola_dev_info"], capture_output=True, text=True, check=True).stdout
    found = {}
    for line in text.splitlines():
        if line.startswith("Device "):
            number, name = line[len("Device "):].split(":", 1)
            found[name.strip()] = int(number)
    return found


def patch(device_prefix, port, universe):
    device = next(n for name, n in devices().items() if name.startswith(device_prefix))
    sh("ola_patch", "-d", str(device), "-p", str(port), "-i", "-u", str(universe))


def dmx(universe):
    with urllib.request.urlopen(f"http://127.0.0.1:9090/get_dmx?u={universe}", timeout=2) as r:
        return json.load(r)["dmx"]


def wait_dmx(universe, matches, seconds=8):
    values = []
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        values = dmx(universe)
        if matches(values):
            return values
        time.sleep(0.1)
    return values


class SacnWatcher(threading.Thread):
    """Collects the sACN packets of a universe's multicast group with their arrival times."""

    def __init__(self, universe):
        super().__init__(daemon=True)
        self.packets = []
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.sock.bind(("239.255.0.%d" % universe, 5568))
        group = socket.inet_aton("239.255.0.%d" % universe) + socket.inet_aton(HERE_IP)
        self.sock.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP, group)
        self.sock.settimeout(0.2)
        self.done = False
        self.start()

    def run(self):
        while not self.done:
            try:
                data = self.sock.recv(1024)
            except socket.timeout:
                continue
            self.packets.append((time.monotonic(), data))


