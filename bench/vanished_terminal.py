#!/usr/bin/env python3
# CPU of the program after its terminal vanishes without a SIGHUP: started with setsid -w in a
# pty, the master is closed after 1 s, and CPU is read from /proc for 3 s or until it ends.
# Usage: bench/vanished_terminal.py path/to/brelko42
import os, pty, sys, time, subprocess
binary = sys.argv[1]
m, s = pty.openpty()
env = {"PATH": os.environ["PATH"], "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "TERM": "xterm-256color", "HOME": "/tmp"}
p = subprocess.Popen(["setsid", "-w", binary], stdin=s, stdout=s, stderr=s, env=env, start_new_session=True)
os.close(s)
t_end = time.time() + 1.0
while time.time() < t_end:  # let it draw the title; drain the output
    import select
    r, _, _ = select.select([m], [], [], 0.05)
    if r:
        try: os.read(m, 65536)
        except OSError: break
# the real program is setsid's child (or setsid itself when it execs)
pids = subprocess.run(["pgrep", "-f", "^" + binary], capture_output=True, text=True).stdout.split()
pid = int(pids[-1]) if pids else p.pid
def cpu(pid):
    try:
        f = open(f"/proc/{pid}/stat").read().split(")")[1].split()
        return (int(f[11]) + int(f[12])) / os.sysconf("SC_CLK_TCK")
    except FileNotFoundError:
        return None
c0 = cpu(pid); t0 = time.time()
os.close(m)
ended = None
while time.time() - t0 < 3.0:
    c = cpu(pid)
    if c is None or p.poll() is not None and cpu(pid) is None:
        ended = time.time() - t0; break
    last = c
    time.sleep(0.05)
c1 = cpu(pid)
used = (c1 if c1 is not None else last) - c0
elapsed = ended if ended is not None else time.time() - t0
print(f"{binary}: {'ended after %.2f s' % ended if ended is not None else 'still running after 3 s'}, CPU {used:.2f} s over {elapsed:.2f} s ({100*used/elapsed:.0f} %), status {p.wait(timeout=5) if ended is not None else 'n/a'}")
if ended is None:
    subprocess.run(["kill", "-9", str(pid)]); p.wait(timeout=5)
