"use strict";
// The bell: a short 880 Hz tone. It is played by an audio element from a WAV made here once,
// which starts at once; an audio context's first start holds the page up for a noticeable
// time in some browsers.

const brelkoBell = (() => {
  const sampleRate = 8000;
  const seconds = 0.08;
  let element = null;

  function toneWave() {
    const samples = Math.round(sampleRate * seconds);
    const wave = new DataView(new ArrayBuffer(44 + samples));
    const text = (offset, value) => [...value].forEach((c, i) => wave.setUint8(offset + i, c.charCodeAt(0)));
    text(0, "RIFF");
    wave.setUint32(4, 36 + samples, true);
    text(8, "WAVEfmt ");
    wave.setUint32(16, 16, true);
    wave.setUint16(20, 1, true);  // PCM
    wave.setUint16(22, 1, true);  // one channel
    wave.setUint32(24, sampleRate, true);
    wave.setUint32(28, sampleRate, true);
    wave.setUint16(32, 1, true);
    wave.setUint16(34, 8, true);  // 8-bit samples
    text(36, "data");
    wave.setUint32(40, samples, true);
    for (let i = 0; i < samples; ++i) wave.setUint8(44 + i, 128 + Math.round(24 * Math.sin(2 * Math.PI * 880 * i / sampleRate)));
    return new Blob([wave.buffer], { type: "audio/wav" });
  }

  function ring() {
    try {
      element ??= new Audio(URL.createObjectURL(toneWave()));
      element.currentTime = 0;
      element.play().catch(() => {});
    } catch (error) {
      // A page without sound still runs.
    }
  }

  return Object.freeze({ ring });
})();
