#pragma once
// The smallest sound player on the same path as ours, for bench_dropouts to compare with: reads a 16-bit
// stereo 44.1 kHz WAV into memory and plays it once through PortAudio's default output device, in
// 512-frame callbacks at the given output latency (PortAudio's high default when 0). Returns the
// process's exit code.
int PlayReference(const char* wav, double latencySeconds);
