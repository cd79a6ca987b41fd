// Nearest extended values of the powers of ten used by ScaleByPowerOfTen,
// each as its 64-bit significand and binary exponent so that every backend
// stores them exactly; a test checks each against the C library's correctly
// rounded strtold where the hardware has the format.
#pragma once

#include "numtext/extended.h"

namespace zk::pow10 {

// 10^0 .. 10^31; exact up to 10^27.
inline constexpr Extended kUnits[32] = {
    ExtendedFromParts(0x8000000000000000ULL, -63),  // 1e0
    ExtendedFromParts(0xA000000000000000ULL, -60),  // 1e1
    ExtendedFromParts(0xC800000000000000ULL, -57),  // 1e2
    ExtendedFromParts(0xFA00000000000000ULL, -54),  // 1e3
    ExtendedFromParts(0x9C40000000000000ULL, -50),  // 1e4
    ExtendedFromParts(0xC350000000000000ULL, -47),  // 1e5
    ExtendedFromParts(0xF424000000000000ULL, -44),  // 1e6
    ExtendedFromParts(0x9896800000000000ULL, -40),  // 1e7
    ExtendedFromParts(0xBEBC200000000000ULL, -37),  // 1e8
    ExtendedFromParts(0xEE6B280000000000ULL, -34),  // 1e9
    ExtendedFromParts(0x9502F90000000000ULL, -30),  // 1e10
    ExtendedFromParts(0xBA43B74000000000ULL, -27),  // 1e11
    ExtendedFromParts(0xE8D4A51000000000ULL, -24),  // 1e12
    ExtendedFromParts(0x9184E72A00000000ULL, -20),  // 1e13
    ExtendedFromParts(0xB5E620F480000000ULL, -17),  // 1e14
    ExtendedFromParts(0xE35FA931A0000000ULL, -14),  // 1e15
    ExtendedFromParts(0x8E1BC9BF04000000ULL, -10),  // 1e16
    ExtendedFromParts(0xB1A2BC2EC5000000ULL, -7),  // 1e17
    ExtendedFromParts(0xDE0B6B3A76400000ULL, -4),  // 1e18
    ExtendedFromParts(0x8AC7230489E80000ULL, 0),  // 1e19
    ExtendedFromParts(0xAD78EBC5AC620000ULL, 3),  // 1e20
    ExtendedFromParts(0xD8D726B7177A8000ULL, 6),  // 1e21
    ExtendedFromParts(0x878678326EAC9000ULL, 10),  // 1e22
    ExtendedFromParts(0xA968163F0A57B400ULL, 13),  // 1e23
    ExtendedFromParts(0xD3C21BCECCEDA100ULL, 16),  // 1e24
    ExtendedFromParts(0x84595161401484A0ULL, 20),  // 1e25
    ExtendedFromParts(0xA56FA5B99019A5C8ULL, 23),  // 1e26
    ExtendedFromParts(0xCECB8F27F4200F3AULL, 26),  // 1e27
    ExtendedFromParts(0x813F3978F8940984ULL, 30),  // 1e28
    ExtendedFromParts(0xA18F07D736B90BE5ULL, 33),  // 1e29
    ExtendedFromParts(0xC9F2C9CD04674EDFULL, 36),  // 1e30
    ExtendedFromParts(0xFC6F7C4045812296ULL, 39),  // 1e31
};

// 10^(32 × i) for i = 0 .. 15.
inline constexpr Extended kThirtyTwos[16] = {
    ExtendedFromParts(0x8000000000000000ULL, -63),  // 1e0
    ExtendedFromParts(0x9DC5ADA82B70B59EULL, 43),  // 1e32
    ExtendedFromParts(0xC2781F49FFCFA6D5ULL, 149),  // 1e64
    ExtendedFromParts(0xEFB3AB16C59B14A3ULL, 255),  // 1e96
    ExtendedFromParts(0x93BA47C980E98CE0ULL, 362),  // 1e128
    ExtendedFromParts(0xB616A12B7FE617AAULL, 468),  // 1e160
    ExtendedFromParts(0xE070F78D3927556BULL, 574),  // 1e192
    ExtendedFromParts(0x8A5296FFE33CC930ULL, 681),  // 1e224
    ExtendedFromParts(0xAA7EEBFB9DF9DE8EULL, 787),  // 1e256
    ExtendedFromParts(0xD226FC195C6A2F8CULL, 893),  // 1e288
    ExtendedFromParts(0x81842F29F2CCE376ULL, 1000),  // 1e320
    ExtendedFromParts(0x9FA42700DB900AD2ULL, 1106),  // 1e352
    ExtendedFromParts(0xC4C5E310AEF8AA17ULL, 1212),  // 1e384
    ExtendedFromParts(0xF28A9C07E9B09C59ULL, 1318),  // 1e416
    ExtendedFromParts(0x957A4AE1EBF7F3D4ULL, 1425),  // 1e448
    ExtendedFromParts(0xB83ED8DC0795A262ULL, 1531),  // 1e480
};

// 10^(512 × i) for i = 0 .. 9.
inline constexpr Extended kFiveTwelves[10] = {
    ExtendedFromParts(0x8000000000000000ULL, -63),  // 1e0
    ExtendedFromParts(0xE319A0AEA60E91C7ULL, 1637),  // 1e512
    ExtendedFromParts(0xC976758681750C17ULL, 3338),  // 1e1024
    ExtendedFromParts(0xB2B8353B3993A7E4ULL, 5039),  // 1e1536
    ExtendedFromParts(0x9E8B3B5DC53D5DE5ULL, 6740),  // 1e2048
    ExtendedFromParts(0x8CA554C020A1F0A6ULL, 8441),  // 1e2560
    ExtendedFromParts(0xF9895D25D88B5A8BULL, 10141),  // 1e3072
    ExtendedFromParts(0xDD5DC8A2BF27F3F8ULL, 11842),  // 1e3584
    ExtendedFromParts(0xC46052028A20979BULL, 13543),  // 1e4096
    ExtendedFromParts(0xAE3511626ED559F0ULL, 15244),  // 1e4608
};

}  // namespace zk::pow10
