// Bounded appends. SHUTTLE_APPEND_BUFFER(TYPE, NAME) declares the append buffer NAME
// of TYPE records (storage block NAME), its counter (storage block NAME_Counter) and
// its capacity in records (uniform NAME_Capacity, set by the engine), and the
// function NAME_Append(record): it takes a slot from the counter and writes only
// below the capacity. A slot taken past the capacity is given back, so the counter
// ends at most at the capacity and nothing is written past the buffer.
#define SHUTTLE_APPEND_BUFFER(TYPE, NAME)                                  \
    layout(std430) buffer NAME { TYPE NAME##_data[]; };                    \
    layout(std430) buffer NAME##_Counter { uint NAME##_count; };           \
    uniform int NAME##_Capacity;                                           \
    bool NAME##_Append(TYPE record) {                                      \
        uint slot = atomicAdd(NAME##_count, 1u);                           \
        if (slot >= uint(NAME##_Capacity)) {                               \
            atomicAdd(NAME##_count, 0xffffffffu);                          \
            return false;                                                  \
        }                                                                  \
        NAME##_data[slot] = record;                                        \
        return true;                                                       \
    }
