/*
 * Each write goes through Append, which checks the length limit before touching the bytes. Each
 * read goes through Take, which reads from the current position and moves it only once the read
 * has returned.
 */
#include "platform/play/message.h"

#include "platform/failure.h"
#include "platform/play/byte_io.h"
#include "platform/play/errors.h"
#include "platform/play/limits.h"

namespace play {

DirectPlayMessage::DirectPlayMessage(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

template <class Write>
void DirectPlayMessage::Append(size_t size, Write&& write) {
    // The check comes before any byte is written, so a write that would pass MaxMessageSize throws
    // with bytes_ as it was. For a String the size counts its 2-byte length as well.
    if (bytes_.size() + size > MaxMessageSize) throw Failure(error::TooLong, "message longer than allowed");
    ByteWriter writer(bytes_);
    write(writer);
}

template <class Read>
auto DirectPlayMessage::Take(Read&& read) {
    ByteReader reader(bytes_.data() + readPosition_, bytes_.size() - readPosition_);
    auto value = read(reader);
    // The new position follows from what the reader has left. With 10 bytes at position 2 the
    // reader sees 8; an I32 leaves 4, so the position becomes 10 - 4 = 6.
    readPosition_ = bytes_.size() - reader.Left();
    return value;
}

void DirectPlayMessage::WriteLong(int32_t value) {
    Append(4, [&](ByteWriter& w) { w.I32(value); });
}
void DirectPlayMessage::WriteDouble(double value) {
    Append(8, [&](ByteWriter& w) { w.F64(value); });
}
void DirectPlayMessage::WriteByte(uint8_t value) {
    Append(1, [&](ByteWriter& w) { w.U8(value); });
}
void DirectPlayMessage::WriteString(const std::string& value) {
    if (value.size() > MaxStringLength) throw Failure(error::TooLong, "string longer than allowed");
    Append(2 + value.size(), [&](ByteWriter& w) { w.Text(value); });
}

void DirectPlayMessage::Clear() {
    bytes_.clear();
    readPosition_ = 0;
}

int32_t DirectPlayMessage::ReadLong() {
    return Take([](ByteReader& r) { return r.I32(); });
}
double DirectPlayMessage::ReadDouble() {
    return Take([](ByteReader& r) { return r.F64(); });
}
uint8_t DirectPlayMessage::ReadByte() {
    return Take([](ByteReader& r) { return r.U8(); });
}
std::string DirectPlayMessage::ReadString() {
    return Take([](ByteReader& r) { return r.Text(MaxStringLength); });
}

}  // namespace play
