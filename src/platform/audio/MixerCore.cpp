/*
 * Turns queued commands into interleaved stereo samples. Submit puts batches into an inbox under a
 * mutex; Render takes them out, applies them to the voices and buses, then mixes in blocks of at
 * most kBlock frames. In a block, voices add into the buffer of their group, buses 1 to 3 are
 * low-passed and summed into bus 0, and the master gain and a clamp finish the output. Commands
 * mostly set targets, and the gains ramp to them across one block to avoid clicks. Only the inbox
 * is locked, so all other state belongs to whichever thread renders.
 */
#include "platform/audio/MixerCore.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr float kMaxPitch = 3.0f;
constexpr double kCutoffGlideSeconds = 0.010;
// Above this share of the rate a two-pole filter is transparent in the audible band.
constexpr double kMaxCutoffShare = 0.45;
}  // namespace

MixerCore::MixerCore(int sampleRate) : rate_(sampleRate) {
    inbox_.reserve(256);
    work_.reserve(256);
}

void MixerCore::Submit(std::vector<MixerCommand>& batch) {
    if (batch.empty()) return;
    std::lock_guard<std::mutex> lock(inboxMutex_);
    // Either way `batch` comes back empty. Commands not yet taken stay ahead of the new ones, so a
    // Stop can not overtake an earlier Play.
    if (inbox_.empty()) {
        inbox_.swap(batch);
    } else {
        for (auto& c : batch) inbox_.push_back(std::move(c));
        batch.clear();
    }
}

void MixerCore::Drain() {
    {
        // Never wait for the game thread: if it is handing over right now, the batch is taken next block.
        std::unique_lock<std::mutex> lock(inboxMutex_, std::try_to_lock);
        if (!lock.owns_lock() || inbox_.empty()) return;
        // `work_` was cleared by the last Drain, so the swap leaves the inbox empty. Applying
        // happens after the lock is released, which keeps Submit's wait short.
        work_.swap(inbox_);
    }
    for (auto& c : work_) Apply(c);
    work_.clear();
}

// Never returns null: with all slots busy one is taken over and its sound is cut without a fade.
MixerCore::Voice* MixerCore::Allocate() {
    Voice* best = nullptr;
    for (auto& v : voices_)
        if (!v.active) {
            best = &v;
            break;
        }
    if (!best) {
        // Steal: a voice that is fading out or placed out of hearing, else the oldest one-shot, else the
        // oldest.
        auto rank = [](const Voice& v) { return v.stopping || v.Silent() ? 0 : !v.main ? 1 : 2; };
        // A lower rank wins, then the lower serial, meaning the older voice. A one-shot with
        // serial 50 is taken before a main voice with serial 3.
        for (auto& v : voices_)
            if (!best || rank(v) < rank(*best) || (rank(v) == rank(*best) && v.serial < best->serial))
                best = &v;
    }
    *best = Voice{};
    best->active = true;
    best->serial = ++serial_;
    return best;
}

void MixerCore::Apply(MixerCommand& c) {
    switch (c.kind) {
        case MixerCommand::Kind::Play:
        case MixerCommand::Kind::PlayOneShot: {
            const bool main = c.kind == MixerCommand::Kind::Play;
            // Done before the clip check, so a Play with an empty clip still ends the old voice.
            if (main)
                for (auto& v : voices_)
                    if (v.active && v.main && v.channel == c.channel)
                        v.stopping = true;  // restart: fade the old one
            if (!c.clip || c.clip->frames == 0) return;
            Voice* v = Allocate();
            v->clip = std::move(c.clip);
            v->channel = c.channel;
            v->main = main;
            // One-shots never loop, whatever the command says; Update keeps to this as well.
            v->loop = main && c.loop;
            v->pitch = std::clamp(c.pitch, 0.0f, kMaxPitch);
            v->volume = std::clamp(c.volume, 0.0f, 1.0f);
            v->volumeScale = std::max(0.0f, c.volumeScale);
            // The group later indexes the bus buffers, so it is capped to the last valid one.
            v->group = uint8_t(std::min<int>(c.group, kAudioGroupCount - 1));
            v->id = c.voice;
            v->placeLeft = std::max(0.0f, c.left);
            v->placeRight = std::max(0.0f, c.right);
            // Starts at once: attacks stay sharp.
            v->gainLeft = v->TargetLeft();
            v->gainRight = v->TargetRight();
            return;
        }
        case MixerCommand::Kind::Place:
            for (auto& v : voices_)
                if (v.active && v.id == c.voice && v.channel == c.channel) {
                    // Changes only the targets; Mix ramps the applied gains to them in the next
                    // block.
                    v.placeLeft = std::max(0.0f, c.left);
                    v.placeRight = std::max(0.0f, c.right);
                }
            return;
        case MixerCommand::Kind::Stop:
            // Takes one-shots of the channel too. The slots are freed by Mix or Skip, not here.
            for (auto& v : voices_)
                if (v.active && v.channel == c.channel) v.stopping = true;
            return;
        case MixerCommand::Kind::Update:
            for (auto& v : voices_) {
                if (!v.active || v.channel != c.channel) continue;
                v.volume = std::clamp(c.volume, 0.0f, 1.0f);
                v.pitch = std::clamp(c.pitch, 0.0f, kMaxPitch);
                v.group = uint8_t(std::min<int>(c.group, kAudioGroupCount - 1));
                if (v.main) v.loop = c.loop;
            }
            return;
        case MixerCommand::Kind::Params: {
            const MixerParams& p = c.params;
            targetMasterGain_ =
                AudioMixer::DecibelsToGain(p.masterDb) * AudioMixer::DecibelsToGain(p.fadeInDb);
            // The three cutoffs belong to buses 1 to 3; bus 0 is the master and is not filtered.
            for (int g = 0; g < 3; ++g) buses_[size_t(g + 1)].targetCutoff = p.cutoffHz[g];
            if (!paramsSeen_) {
                // The first values are the mixer's starting state: no glide into them.
                paramsSeen_ = true;
                masterGain_ = targetMasterGain_;
                for (auto& b : buses_) b.cutoff = b.targetCutoff;
            }
            return;
        }
    }
}

// Frees the slot and drops the clip reference, so an idle voice does not keep samples in memory.
// Calling it twice does no harm.
void MixerCore::End(Voice& v) {
    v.active = false;
    v.clip.reset();
}

void MixerCore::Skip(Voice& v, int frames) {
    const double n = double(v.clip->frames);
    // At pitch 2, a block of 256 frames moves position 900 to 1412; a looping clip of 1000 frames
    // goes on at 412, any other ends.
    v.pos += v.pitch * double(frames);
    if (v.loop)
        v.pos = std::fmod(v.pos, n);
    else if (v.pos >= n)
        End(v);
    if (v.stopping) End(v);  // silent already: nothing to fade
}

void MixerCore::Mix(Voice& v, float* bus, int frames) {
    const ClipData& clip = *v.clip;
    const float* x = clip.samples.data();
    const long n = clip.frames;
    const bool stereo = clip.channels == 2;
    const float l0 = v.gainLeft, l1 = v.TargetLeft();
    const float r0 = v.gainRight, r1 = v.TargetRight();
    // The ramp uses i + 1, so the last frame lands exactly on the target: from 0 to 1 over 4
    // frames gives 0.25, 0.5, 0.75, 1. The next block starts from there.
    const float dl = (l1 - l0) / float(frames), dr = (r1 - r0) / float(frames);
    double pos = v.pos;
    // Clip frames per output frame. No rate conversion is done, so samples count as being at the
    // mixer's rate.
    const double step = v.pitch;
    if (step <= 0) {
        // Pitch 0 holds the voice where it is, silent.
        v.gainLeft = l1;
        v.gainRight = r1;
        // A held voice adds no sound, so a stop needs no fade and ends it within this block.
        if (v.stopping && l1 <= 0.0f && r1 <= 0.0f) End(v);
        return;
    }
    int i = 0;
    for (; i < frames; ++i) {
        const long idx = long(pos);
        if (idx >= n) break;
        const float frac = float(pos - double(idx));
        // The last frame blends into frame 0 when looping, else (-1) into silence. Position 10.25
        // mixes 3/4 of frame 10 with 1/4 of frame 11.
        const long next = idx + 1 < n ? idx + 1 : (v.loop ? 0 : -1);
        const float gl = l0 + dl * float(i + 1), gr = r0 + dr * float(i + 1);
        if (stereo) {
            const float a0 = x[2 * idx], b0 = x[2 * idx + 1];
            const float a1 = next >= 0 ? x[2 * next] : 0.0f, b1 = next >= 0 ? x[2 * next + 1] : 0.0f;
            bus[2 * i] += (a0 + (a1 - a0) * frac) * gl;
            bus[2 * i + 1] += (b0 + (b1 - b0) * frac) * gr;
        } else {
            const float s0 = x[idx], s1 = next >= 0 ? x[next] : 0.0f;
            const float s = s0 + (s1 - s0) * frac;
            bus[2 * i] += s * gl;
            bus[2 * i + 1] += s * gr;
        }
        pos += step;
        // fmod rather than one subtraction, since a step may exceed a very short clip: 1 + 3 in a
        // 2-frame loop is 4, which wraps to 0.
        if (v.loop && pos >= double(n)) pos = std::fmod(pos, double(n));
    }
    v.pos = pos;
    v.gainLeft = l1;
    v.gainRight = r1;
    // A stopping voice has targets of 0, so its fade lasts one block and it ends here.
    if (i < frames || (!v.loop && pos >= double(n)) || (v.stopping && l1 <= 0.0f && r1 <= 0.0f)) End(v);
}

void MixerCore::UpdateFilter(Bus& b, int frames) {
    if (b.cutoff != b.targetCutoff) {
        // The share of the way covered in this block, derived from its length so that short blocks
        // glide at the same speed. At 44100 Hz, 256 frames give about 0.44.
        const double k = 1.0 - std::exp(-double(frames) / (kCutoffGlideSeconds * rate_));
        const double ratio = double(b.targetCutoff) / double(b.cutoff);
        // Snaps once within about 0.1 %; the glide alone only creeps closer and would have the
        // coefficients recomputed block after block.
        if (std::abs(std::log(ratio)) < 1e-3)
            b.cutoff = b.targetCutoff;
        else
            b.cutoff = float(double(b.cutoff) * std::pow(ratio, k));
        b.coefficientsSet = false;
    }
    if (!b.coefficientsSet) {
        // The cap applies to the coefficients only; `cutoff` itself keeps its value for the glide.
        b.filter.SetLowpass(std::min(double(b.cutoff), kMaxCutoffShare * rate_), rate_);
        b.coefficientsSet = true;
    }
}

// `frames` must lie in 1..kBlock: the bus buffers hold no more, and the ramps divide by it.
void MixerCore::RenderBlock(float* out, int frames) {
    for (auto& buf : busBuffers_) std::fill(buf.begin(), buf.begin() + 2 * frames, 0.0f);
    for (auto& v : voices_) {
        if (!v.active) continue;
        // Held voices (pitch 0) go to Mix, which has its own path for them.
        if (v.Silent() && v.pitch > 0)
            Skip(v, frames);
        else
            Mix(v, busBuffers_[v.group].data(), frames);
    }
    float* master = busBuffers_[0].data();
    // Starts at 1 because group 0 voices are already in the master buffer. The filter is updated
    // before it runs, so a new cutoff counts from this block.
    for (size_t g = 1; g < buses_.size(); ++g) {
        UpdateFilter(buses_[g], frames);
        float* b = busBuffers_[g].data();
        buses_[g].filter.Process(b, frames);
        for (int i = 0; i < 2 * frames; ++i) master[i] += b[i];
    }
    const float g0 = masterGain_, dg = (targetMasterGain_ - masterGain_) / float(frames);
    for (int i = 0; i < frames; ++i) {
        const float g = g0 + dg * float(i + 1);
        // Loud sums are cut off at full scale: 1.4 becomes 1.
        out[2 * i] = std::clamp(master[2 * i] * g, -1.0f, 1.0f);
        out[2 * i + 1] = std::clamp(master[2 * i + 1] * g, -1.0f, 1.0f);
    }
    masterGain_ = targetMasterGain_;
}

void MixerCore::Render(float* out, int frames) {
    // Once per call, so commands arriving during the mix wait for the next Render. A request for
    // 600 frames is mixed as 256, 256 and 88.
    Drain();
    for (int done = 0; done < frames;) {
        const int n = std::min(kBlock, frames - done);
        RenderBlock(out + 2 * done, n);
        done += n;
    }
}

int MixerCore::ActiveVoices() const {
    int n = 0;
    for (auto& v : voices_) n += v.active;
    return n;
}

int MixerCore::SilentVoices() const {
    int n = 0;
    // Silent voices held at pitch 0 count too, although RenderBlock does not skip them.
    for (auto& v : voices_) n += v.active && v.Silent();
    return n;
}

}  // namespace eng
