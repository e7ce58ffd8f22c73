/*
 * Picks the compute device in use and implements the one that runs kernels as C++ functions on
 * byte arrays in memory. Kernels are registered under a shader name in one table shared by all CPU
 * devices, and their position in the shader's list is the index that Dispatch takes. Dispatch
 * gathers the bound buffers into a context, checks them and calls the function before returning.
 * Operations that succeed on buffers, except plain counter reads, are also added to a record list.
 * Read-backs are the one delayed result: they need a Poll between request and collection.
 */
#include "engine/render/ComputeDevice.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

struct KernelEntry {
    std::string name;
    std::array<uint32_t, 3> groupSize{1, 1, 1};
    std::vector<std::string> buffers;
    CpuKernel fn;
};

std::map<std::string, std::vector<KernelEntry>>& Kernels() {
    // Built on first use, so a kernel can be registered during static initialisation of another
    // source file.
    static std::map<std::string, std::vector<KernelEntry>> kernels;
    return kernels;
}

void Fail(std::string* error, std::string text) {
    // Callers that don't want the text may pass null.
    if (error) *error = std::move(text);
}

}  // namespace

std::shared_ptr<ComputeDevice> ComputeDevice::Cpu() {
    static std::shared_ptr<ComputeDevice> cpu = std::make_shared<CpuComputeDevice>();
    return cpu;
}

std::shared_ptr<ComputeDevice> ComputeDevice::Current() {
    // Falls back to the CPU device both without a render service and when its backend offers no
    // compute device.
    if (RenderSystem* rs = RenderSystem::Current())
        if (auto d = rs->backend().compute()) return d;
    return Cpu();
}

// ---- KernelContext ----

CpuBufferView* KernelContext::Buffer(const std::string& name) {
    auto it = bound.find(name);
    return it == bound.end() ? nullptr : &it->second;
}

bool KernelContext::Append(const std::string& name, const void* record, size_t recordBytes) {
    CpuBufferView* b = Buffer(name);
    if (!b || !b->counter || recordBytes == 0) return false;
    // Whole records only. With 64 bytes and 16-byte records the capacity is 4; a NAME_Capacity
    // value of 3 lowers it to 3, one of 10 leaves it at 4, and a negative one counts as 0, so
    // every append is refused.
    size_t capacity = b->bytes.size() / recordBytes;
    if (values && values->HasProperty(name + "_Capacity"))
        capacity = std::min(capacity, static_cast<size_t>(std::max(0, values->GetInt(name + "_Capacity"))));
    if (*b->counter >= capacity) return false;  // full: the counter stays at the capacity
    // The old counter value is the slot: a counter of 2 with 16-byte records writes at byte 32 and
    // becomes 3.
    const uint32_t slot = (*b->counter)++;
    std::memcpy(b->bytes.data() + static_cast<size_t>(slot) * recordBytes, record, recordBytes);
    return true;
}

// ---- CpuComputeDevice ----

void CpuComputeDevice::RegisterKernel(const std::string& shader, const std::string& kernel,
                                      std::array<uint32_t, 3> groupSize, std::vector<std::string> buffers,
                                      CpuKernel fn) {
    auto& list = Kernels()[shader];
    for (auto& k : list)
        if (k.name == kernel) {
            // Replaced in place so that the indices of this and the shader's other kernels stay
            // the same.
            k = {kernel, groupSize, std::move(buffers), std::move(fn)};
            return;
        }
    list.push_back({kernel, groupSize, std::move(buffers), std::move(fn)});
}

// The record list is for inspection, not a log of a whole run: it keeps the latest.
void CpuComputeDevice::Record(ComputeRecord r) {
    constexpr size_t kMaxRecords = 100000;
    // Drops the oldest half at once, so the costly shift of the remaining records happens once per
    // 50000 additions rather than on each one. Positions in the list are therefore not stable over
    // a long run.
    if (records_.size() >= kMaxRecords) records_.erase(records_.begin(), records_.begin() + kMaxRecords / 2);
    records_.push_back(std::move(r));
}

CpuComputeDevice::Buffer* CpuComputeDevice::Get(DeviceBufferId id, std::string* error) {
    auto it = buffers_.find(id);
    if (it == buffers_.end()) {
        Fail(error, "the buffer is released or was never created");
        return nullptr;
    }
    return &it->second;
}

DeviceBufferId CpuComputeDevice::CreateBuffer(size_t bytes, ComputeBufferType type, std::string* error) {
    if (bytes == 0) {
        Fail(error, "a buffer needs at least one byte");
        return 0;
    }
    // Ids count upward and a released one is not handed out again here, so a stale id finds
    // nothing instead of another buffer. Zero is the failure result.
    const DeviceBufferId id = next_++;
    Buffer& b = buffers_[id];
    b.bytes.assign(bytes, 0);
    b.type = type;
    Record({ComputeRecord::Kind::CreateBuffer, id, 0, 0, bytes, {}, {}, {}});
    return id;
}

void CpuComputeDevice::ReleaseBuffer(DeviceBufferId id) {
    // Releasing an unknown or already released id is silent and leaves no record.
    if (buffers_.erase(id)) Record({ComputeRecord::Kind::Release, id, 0, 0, 0, {}, {}, {}});
}

bool CpuComputeDevice::Write(DeviceBufferId id, size_t offset, std::span<const uint8_t> bytes, std::string* error) {
    Buffer* b = Get(id, error);
    if (!b) return false;
    // Compares with the space left instead of adding offset and size, which could wrap around. In
    // a 16-byte buffer at offset 12, 4 bytes fit and 8 are refused; an empty write at offset 16
    // passes.
    if (offset > b->bytes.size() || bytes.size() > b->bytes.size() - offset) {
        Fail(error, "the data goes beyond the buffer");
        return false;
    }
    std::memcpy(b->bytes.data() + offset, bytes.data(), bytes.size());
    Record({ComputeRecord::Kind::SetData, id, 0, offset, bytes.size(), {}, {}, {}});
    return true;
}

bool CpuComputeDevice::Read(DeviceBufferId id, size_t offset, std::span<uint8_t> out, std::string* error) {
    Buffer* b = Get(id, error);
    if (!b) return false;
    if (offset > b->bytes.size() || out.size() > b->bytes.size() - offset) {
        Fail(error, "the read goes beyond the buffer");
        return false;
    }
    std::memcpy(out.data(), b->bytes.data() + offset, out.size());
    Record({ComputeRecord::Kind::GetData, id, 0, offset, out.size(), {}, {}, {}});
    return true;
}

bool CpuComputeDevice::SetCounter(DeviceBufferId id, uint32_t value, std::string* error) {
    Buffer* b = Get(id, error);
    if (!b) return false;
    if (b->type != ComputeBufferType::Append) {
        Fail(error, "the buffer has no counter (not an append buffer)");
        return false;
    }
    b->counter = value;
    // The field that holds a byte count in other records holds the new counter value here.
    Record({ComputeRecord::Kind::SetCounter, id, 0, 0, value, {}, {}, {}});
    return true;
}

bool CpuComputeDevice::GetCounter(DeviceBufferId id, uint32_t* value, std::string* error) {
    Buffer* b = Get(id, error);
    if (!b) return false;
    if (b->type != ComputeBufferType::Append) {
        Fail(error, "the buffer has no counter (not an append buffer)");
        return false;
    }
    *value = b->counter;
    return true;
}

bool CpuComputeDevice::CopyCount(DeviceBufferId source, DeviceBufferId destination, size_t dstOffset,
                                 std::string* error) {
    uint32_t count = 0;
    // Also rejects a source that is not an append buffer, before the destination is looked at.
    if (!GetCounter(source, &count, error)) return false;
    Buffer* d = Get(destination, error);
    if (!d) return false;
    // In a 16-byte buffer offset 12 is the last one accepted: 13 is not a multiple of 4 and 16
    // leaves no room.
    if (dstOffset % 4 != 0 || dstOffset > d->bytes.size() || d->bytes.size() - dstOffset < 4) {
        Fail(error, "the count does not fit at that offset of the destination");
        return false;
    }
    std::memcpy(d->bytes.data() + dstOffset, &count, 4);
    Record({ComputeRecord::Kind::CopyCount, source, destination, dstOffset, 4, {}, {}, {}});
    return true;
}

bool CpuComputeDevice::KernelNames(const std::string& shader, std::vector<std::string>* names, std::string* error) {
    auto it = Kernels().find(shader);
    if (it == Kernels().end()) {
        Fail(error, "no compute shader named '" + shader + "'");
        return false;
    }
    names->clear();
    // Registration order, so a name's position is the kernel index for Dispatch and
    // ThreadGroupSize. On failure the caller's list is left as it was.
    for (const auto& k : it->second) names->push_back(k.name);
    return true;
}

std::array<uint32_t, 3> CpuComputeDevice::ThreadGroupSize(const std::string& shader, int kernel) {
    auto it = Kernels().find(shader);
    // Zeros mark an unknown shader or kernel.
    if (it == Kernels().end() || kernel < 0 || kernel >= static_cast<int>(it->second.size())) return {0, 0, 0};
    return it->second[static_cast<size_t>(kernel)].groupSize;
}

bool CpuComputeDevice::Dispatch(const DispatchCall& call, std::string* error) {
    auto it = Kernels().find(call.shader);
    if (it == Kernels().end() || call.kernelIndex < 0 || call.kernelIndex >= static_cast<int>(it->second.size())) {
        Fail(error, "no kernel " + std::to_string(call.kernelIndex) + " in '" + call.shader + "'");
        return false;
    }
    const KernelEntry& k = it->second[static_cast<size_t>(call.kernelIndex)];
    KernelContext ctx;
    ctx.groups = call.groups;
    ctx.groupSize = k.groupSize;
    ctx.values = &call.values;
    for (const auto& b : call.buffers) {
        // The lookup's own message is dropped in favour of one with the binding's name. Every
        // binding must be live, even one the kernel does not list.
        Buffer* buf = Get(b.buffer, nullptr);
        if (!buf) {
            Fail(error, "buffer '" + b.name + "' is released");
            return false;
        }
        CpuBufferView v;
        v.bytes = buf->bytes;
        // Points at the buffer's own counter, so appends made by the kernel persist after the
        // dispatch. It is null for other types, which makes Append return false.
        v.counter = buf->type == ComputeBufferType::Append ? &buf->counter : nullptr;
        ctx.bound[b.name] = v;
    }
    for (const auto& need : k.buffers)
        if (!ctx.Buffer(need)) {
            Fail(error, "buffer '" + need + "' is not bound");
            return false;
        }
    // Called once for the whole dispatch, not once per group; the function gets the group counts
    // and sizes through the context. All checks come before it, so a refused dispatch has run no
    // kernel code.
    k.fn(ctx);
    Record({ComputeRecord::Kind::Dispatch, 0, 0, 0, 0, call.shader, k.name, call.groups});
    return true;
}

uint64_t CpuComputeDevice::BeginReadback(DeviceBufferId id, std::string* error) {
    Buffer* b = Get(id, error);
    if (!b) return 0;
    const uint64_t t = nextTicket_++;
    // The bytes are copied now, so later writes to the buffer, or its release, do not change what
    // the request receives.
    readbacks_[t].bytes = b->bytes;
    Record({ComputeRecord::Kind::Readback, id, 0, 0, b->bytes.size(), {}, {}, {}});
    return t;
}

bool CpuComputeDevice::FinishReadback(uint64_t ticket, std::vector<uint8_t>* out) {
    auto it = readbacks_.find(ticket);
    // An unknown ticket and one still waiting give the same answer. Success moves the bytes out
    // and forgets the ticket, so each can be collected once.
    if (it == readbacks_.end() || !it->second.ready) return false;
    *out = std::move(it->second.bytes);
    readbacks_.erase(it);
    return true;
}

// A read-back is ready at the first poll after its request, as a GPU fence would be.
void CpuComputeDevice::Poll() {
    // Marks only the requests already made; one begun after this call waits for the next poll.
    for (auto& [t, p] : readbacks_) p.ready = true;
}

}  // namespace engine
