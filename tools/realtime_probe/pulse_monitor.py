"""A private PulseAudio server with one null sink, and a recorder of that sink's monitor that tells,
on CLOCK_MONOTONIC, when each recorded frame was played by the sink.

The recorder uses libpulse's asynchronous API (through ctypes) for one reason: pa_stream_get_latency
of a monitor stream is negative while the frames it has just delivered are still ahead of the sink's
play position, and the simple API clips that to zero. The play time of the frame at the read index
is then `now - latency`, and a frame's play time is the median of what the reads just after it say.
"""
import bisect
import ctypes
import os
import statistics
import subprocess
import threading
import time

SAMPLE_RATE = 48000
CHANNELS = 2
_S16LE = 3
_CONTEXT_READY, _CONTEXT_FAILED, _CONTEXT_TERMINATED = 4, 5, 6
_STREAM_READY, _STREAM_FAILED, _STREAM_TERMINATED = 2, 3, 4
_INTERPOLATE_TIMING, _AUTO_TIMING_UPDATE, _ADJUST_LATENCY = 0x2, 0x8, 0x2000


class _SampleSpec(ctypes.Structure):
    _fields_ = [("format", ctypes.c_int), ("rate", ctypes.c_uint32), ("channels", ctypes.c_uint8)]


class _BufferAttr(ctypes.Structure):
    _fields_ = [(name, ctypes.c_uint32) for name in ("maxlength", "tlength", "prebuf", "minreq", "fragsize")]


def _library():
    pa = ctypes.CDLL("libpulse.so.0")
    pa.pa_threaded_mainloop_new.restype = ctypes.c_void_p
    pa.pa_threaded_mainloop_get_api.restype = ctypes.c_void_p
    pa.pa_threaded_mainloop_get_api.argtypes = [ctypes.c_void_p]
    for name in ("start", "stop", "lock", "unlock", "free"):
        getattr(pa, "pa_threaded_mainloop_" + name).argtypes = [ctypes.c_void_p]
    pa.pa_context_new.restype = ctypes.c_void_p
    pa.pa_context_new.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    pa.pa_context_connect.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int, ctypes.c_void_p]
    pa.pa_context_get_state.argtypes = [ctypes.c_void_p]
    pa.pa_context_disconnect.argtypes = [ctypes.c_void_p]
    pa.pa_stream_new.restype = ctypes.c_void_p
    pa.pa_stream_new.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_void_p, ctypes.c_void_p]
    pa.pa_stream_connect_record.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_void_p, ctypes.c_int]
    pa.pa_stream_get_state.argtypes = [ctypes.c_void_p]
    pa.pa_stream_readable_size.restype = ctypes.c_size_t
    pa.pa_stream_readable_size.argtypes = [ctypes.c_void_p]
    pa.pa_stream_peek.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_void_p), ctypes.POINTER(ctypes.c_size_t)]
    pa.pa_stream_drop.argtypes = [ctypes.c_void_p]
    pa.pa_stream_get_latency.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_uint64),
                                         ctypes.POINTER(ctypes.c_int)]
    pa.pa_stream_disconnect.argtypes = [ctypes.c_void_p]
    return pa


class PulseServer:
    """pulseaudio on a socket of its own in `work`, with the null sink `demo3` (48 kHz, 16-bit stereo)
    as its default sink; `server` is the value for PULSE_SERVER."""

    def __init__(self, work):
        self.socket = os.path.join(work, "pulse-native")
        self.server = "unix:" + self.socket
        env = dict(os.environ, HOME=work, XDG_RUNTIME_DIR=work, XDG_CONFIG_HOME=work)
        self.process = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "--realtime=no", "--high-priority=no", "--log-target=stderr",
             "-L", f"module-native-protocol-unix socket={self.socket} auth-anonymous=1",
             "-L", f"module-null-sink sink_name=demo3 rate={SAMPLE_RATE} format=s16le channels={CHANNELS} norewinds=1"],
            env=env, stderr=open(os.path.join(work, "pulseaudio.log"), "w"))
        end = time.monotonic() + 10
        while not self.answers():
            if time.monotonic() > end or self.process.poll() is not None:
                self.stop()
                raise RuntimeError("pulseaudio did not start: " + open(os.path.join(work, "pulseaudio.log")).read())
            time.sleep(0.1)

    def answers(self):
        return subprocess.run(["pactl", "--server", self.server, "info"], capture_output=True).returncode == 0

    def sink_latency_ms(self):
        """The null sink's own latency as the server reports it, or None."""
        out = subprocess.run(["pactl", "--server", self.server, "list", "sinks"], capture_output=True, text=True)
        for line in out.stdout.splitlines():
            if line.strip().startswith("Latency:"):
                return int(line.split()[1]) / 1000
        return None

    def stop(self):
        self.process.terminate()
        self.process.wait()


class MonitorRecorder:
    """Records `demo3.monitor` from start() to stop(). Afterwards: `frames` recorded, `first_sound`
    (index of the first frame that is not silence, or None) and play_time_ns(index)."""

    def __init__(self, server):
        self._pa = _library()
        self._server = server.encode()
        self._running = False
        self.frames = 0
        self.first_sound = None
        self._reads = []  # (monotonic ns after a read, frames read by then, the stream's latency in ns)

    def start(self):
        pa = self._pa
        self._loop = pa.pa_threaded_mainloop_new()
        self._context = pa.pa_context_new(pa.pa_threaded_mainloop_get_api(self._loop), b"demo3-measure")
        pa.pa_context_connect(self._context, self._server, 0, None)
        pa.pa_threaded_mainloop_start(self._loop)
        self._wait(lambda: pa.pa_context_get_state(self._context), _CONTEXT_READY,
                   (_CONTEXT_FAILED, _CONTEXT_TERMINATED), "the sound server refused the recorder")
        sample_format = _SampleSpec(_S16LE, SAMPLE_RATE, CHANNELS)
        # Small fragments: each read comes about 5 ms after the frames it ends with were played.
        attr = _BufferAttr(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 5 * SAMPLE_RATE // 1000 * 2 * CHANNELS)
        pa.pa_threaded_mainloop_lock(self._loop)
        self._stream = pa.pa_stream_new(self._context, b"monitor", ctypes.byref(sample_format), None)
        pa.pa_stream_connect_record(self._stream, b"demo3.monitor", ctypes.byref(attr),
                                    _INTERPOLATE_TIMING | _AUTO_TIMING_UPDATE | _ADJUST_LATENCY)
        pa.pa_threaded_mainloop_unlock(self._loop)
        self._wait(lambda: pa.pa_stream_get_state(self._stream), _STREAM_READY,
                   (_STREAM_FAILED, _STREAM_TERMINATED), "the monitor could not be recorded")
        self._running = True
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def _wait(self, state, ready, failed, message):
        end = time.monotonic() + 10
        while True:
            self._pa.pa_threaded_mainloop_lock(self._loop)
            now = state()
            self._pa.pa_threaded_mainloop_unlock(self._loop)
            if now == ready:
                return
            if now in failed or time.monotonic() > end:
                raise RuntimeError(message)
            time.sleep(0.01)

    def _run(self):
        pa = self._pa
        frame_bytes = 2 * CHANNELS
        data = ctypes.c_void_p()
        size = ctypes.c_size_t()
        latency = ctypes.c_uint64()
        negative = ctypes.c_int()
        while self._running:
            pa.pa_threaded_mainloop_lock(self._loop)
            got = False
            while pa.pa_stream_readable_size(self._stream) > 0:
                if pa.pa_stream_peek(self._stream, ctypes.byref(data), ctypes.byref(size)) < 0:
                    break
                if size.value == 0:
                    break
                if data.value and self.first_sound is None:
                    chunk = ctypes.string_at(data.value, size.value)
                    stripped = chunk.lstrip(b"\0")
                    if stripped:
                        self.first_sound = self.frames + (len(chunk) - len(stripped)) // frame_bytes
                self.frames += size.value // frame_bytes
                got = True
                pa.pa_stream_drop(self._stream)
            # While the sink has nothing to play, the monitor delivers nothing and its timing stands still.
            if got and pa.pa_stream_get_latency(self._stream, ctypes.byref(latency), ctypes.byref(negative)) == 0:
                signed_ns = (-1 if negative.value else 1) * latency.value * 1000
                self._reads.append((time.monotonic_ns(), self.frames, signed_ns))
            pa.pa_threaded_mainloop_unlock(self._loop)
            time.sleep(0.002)

    def stop(self):
        self._running = False
        self._thread.join()
        pa = self._pa
        pa.pa_threaded_mainloop_lock(self._loop)
        pa.pa_stream_disconnect(self._stream)
        pa.pa_context_disconnect(self._context)
        pa.pa_threaded_mainloop_unlock(self._loop)
        pa.pa_threaded_mainloop_stop(self._loop)
        pa.pa_threaded_mainloop_free(self._loop)

    def _estimates_near(self, index):
        """Play times of frame `index` from the reads of the quarter second after it was delivered:
        the sink's clock and the steady clock drift apart by a few hundred parts per million."""
        at = bisect.bisect_left(self._reads, index, key=lambda read: read[1])
        near = [read for read in self._reads[at:] if read[1] <= index + SAMPLE_RATE // 4] or self._reads[-1:]
        return [t - latency - (frames - index) * 10**9 // SAMPLE_RATE for t, frames, latency in near]

    def play_time_ns(self, index):
        return statistics.median(self._estimates_near(index))

    def timing_spread_ms(self, index):
        """How far the estimates for a frame spread (p5 to p95): the method's own noise."""
        ordered = sorted(self._estimates_near(index))
        return (ordered[len(ordered) * 95 // 100] - ordered[len(ordered) * 5 // 100]) / 1e6
