#pragma once
// The machine identity the client sends to the server: the first network
// adapter's hardware address as 12 lower-case hex digits, zero-padded to a
// 16-byte block, in standard Base64 (24 characters).
#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The hardware address of the first non-loopback interface that has one.
std::optional<std::array<std::uint8_t, 6>> ReadFirstAdapterAddress();

// The 16-byte identity block of an address (all zero without one).
std::array<std::uint8_t, 16> MachineIdBlock(const std::optional<std::array<std::uint8_t, 6>>& address);

std::string Base64Encode(const std::uint8_t* data, std::size_t size);

// The identity text in a process-wide 256-byte buffer; length gets 24.
const char* GetMachineId(int* length);
